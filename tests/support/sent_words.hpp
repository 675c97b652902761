#pragma once
// What a list of port writes carried, read the way the chip reads it: each frame (control 0
// ... control 1) as the bits the data line held while the clock was high, and "idle" for the
// two idle writes outside a frame. Independent of the bus code, so tests can compare literals.

#include <string>
#include <vector>

#include "recording_port.hpp"

namespace saa1057::testing {

inline std::vector<std::string> sentWords(const std::vector<BusEvent>& events) {
    std::vector<std::string> words;
    bool inFrame = false;
    std::string bits;
    const BusEvent* previous = nullptr;
    for (const BusEvent& event : events) {
        if (event.kind != BusEvent::Kind::Write) {
            continue;
        }
        if (event.registerAddress == 890 && event.value == 0) {
            inFrame = true;
            bits.clear();
        } else if (event.registerAddress == 890 && event.value == 1) {
            if (inFrame) {
                words.push_back(bits.substr(1));  // the leading 0 opens every frame
            } else if (previous != nullptr && previous->registerAddress == 888 && previous->value == 0) {
                words.push_back("idle");
            }
            inFrame = false;
        } else if (inFrame && event.registerAddress == 888 && (event.value & 0x80) != 0) {
            bits += (event.value & 0x08) != 0 ? '1' : '0';
        }
        previous = &event;
    }
    return words;
}

}  // namespace saa1057::testing
