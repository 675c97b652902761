#pragma once
// Port writes written short: "D8" is a write of 8 to the data register, "C1" of 1 to the
// control register.

#include <sstream>
#include <string>
#include <vector>

#include "recording_port.hpp"

namespace saa1057::testing {

inline std::vector<BusEvent> parseWrites(const std::string& script) {
    std::vector<BusEvent> writes;
    std::istringstream in(script);
    std::string token;
    while (in >> token) {
        const std::int16_t port = token[0] == 'D' ? kDataRegister : kControlRegister;
        writes.push_back(writeEvent(port, static_cast<std::int16_t>(std::stoi(token.substr(1)))));
    }
    return writes;
}

// The writes one frame of `word` makes, spelt out by the bus's own table: the data register to
// 0, enable to its frame level, a clock pulse for the leading 0, a pulse a bit (a one with the
// data line raised around it), enable back, the extra pulse. Written here so that tests do not
// ask the bus under test what it should have written.
inline std::vector<BusEvent> frameWrites(const std::string& word) {
    std::string script = "D0 C0 D128 D0 ";
    for (const char bit : word) {
        script += bit == '1' ? "D8 D136 D8 D0 " : "D128 D0 ";
    }
    return parseWrites(script + "C1 D128 D0");
}

}  // namespace saa1057::testing
