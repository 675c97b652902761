#pragma once
// The virtual chip's frame lines on standard output, as every program on the virtual chip
// prints them: one line a frame, written by a thread of its own, so that a reader that stops
// costs lines, never the program's responsiveness.

#include <ostream>
#include <string_view>

#include "line_outlet.hpp"
#include "virtual_chip.hpp"

namespace saa1057 {

class FrameLines {
public:
    explicit FrameLines(VirtualChip& chip);
    // Gives a stopped reader a moment, then says once on `errors`, after `saidBy`, how many
    // lines were dropped (nothing when none were). Call it once, when no more frames come.
    void finish(std::ostream& errors, std::string_view saidBy);

private:
    LineOutlet outlet_;
};

}  // namespace saa1057
