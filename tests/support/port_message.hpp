#pragma once
// What a port tells the operator when a write to it fails.

#include <string>

#include "port.hpp"

namespace saa1057::testing {

inline std::string messageOfWrite(PortAccess& port, std::int16_t address = kDataRegister) {
    try {
        port.Out32(address, 0);
    } catch (const PortError& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace saa1057::testing
