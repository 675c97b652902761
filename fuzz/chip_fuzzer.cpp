// Any sequence of port writes into the virtual chip: no crash, no hang, no sanitizer report;
// and every word the chip takes, shifted out again by Send, comes back as the same word.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bus.hpp"
#include "virtual_chip.hpp"

namespace {

// Two bytes a write: the first picks the register (a few picks reach no line at all), the
// second is the value.
constexpr std::int16_t kPorts[] = {saa1057::kDataRegister, saa1057::kControlRegister, 889, 0};

std::vector<std::string> wordsTaken(const std::vector<std::pair<std::int16_t, std::int16_t>>& writes) {
    saa1057::VirtualChip chip;
    std::vector<std::string> words;
    chip.addListener([&words](const saa1057::FrameReport& frame) {
        if (frame.received) {
            words.push_back(frame.received->word);
        }
        (void)saa1057::frameLine(frame);
    });
    for (const auto& [port, value] : writes) {
        chip.Out32(port, value);
    }
    chip.endOfWrites();
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::pair<std::int16_t, std::int16_t>> writes;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        writes.emplace_back(kPorts[data[i] % 4], static_cast<std::int16_t>(data[i + 1]));
    }
    for (const std::string& word : wordsTaken(writes)) {
        saa1057::VirtualChip again;
        saa1057::Bus bus(again);  // D = 0
        bus.Send(word);
        const auto& held = again.wordA() ? again.wordA() : again.wordB();
        if (again.framesReceived() != 1 || !held || held->word != word) {
            std::abort();  // the chip took a word that Send does not carry the same way
        }
    }
    return 0;
}
