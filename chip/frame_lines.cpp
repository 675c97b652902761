#include "frame_lines.hpp"

#include <chrono>

namespace saa1057 {
namespace {

// Frame lines waiting for a slow reader of standard output, and how long a reader that has
// stopped is waited for at the end.
constexpr std::size_t kWaitingLines = 10000;
constexpr std::chrono::milliseconds kReaderLimit(1000);
constexpr int kStandardOutput = 1;

}  // namespace

FrameLines::FrameLines(VirtualChip& chip) : outlet_(kStandardOutput, kWaitingLines) {
    chip.addListener([this](const FrameReport& frame) { outlet_.push(frameLine(frame)); });
}

void FrameLines::finish(std::ostream& errors, std::string_view saidBy) {
    if (const std::size_t dropped = outlet_.finish(kReaderLimit)) {
        errors << saidBy << dropped
               << " frame lines could not be written to standard output (nothing read it, or it "
                  "refused them) and were dropped.\n";
    }
}

}  // namespace saa1057
