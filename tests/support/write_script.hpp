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

}  // namespace saa1057::testing
