#pragma once
// Where a PC's parallel port sits in I/O space, as the operator names it on Windows: LPT1, or the
// base address of a card's registers in hex. The PCI and PCIe cards that give today's PCs a
// parallel port never sit at LPT1's 0x378, so their address must be given. Pure text work: it
// builds and is tested everywhere.

#include <cstdint>
#include <string>
#include <string_view>

#include "port.hpp"

namespace saa1057 {

inline constexpr std::uint16_t kLpt1Base = static_cast<std::uint16_t>(kDataRegister);  // 0x378
inline constexpr const char* kLpt1Name = "LPT1";

// What --port takes on Windows, for messages and --help.
inline constexpr const char* kPortBaseForm = "LPT1 (0x378) or the base address of the port in hex, such as 0xD010";

// The data register's I/O address for `text`, or why `text` names no port (base stays 0).
struct PortBase {
    std::uint16_t base = 0;
    std::string problem;
};
PortBase readPortBase(std::string_view text);

// The I/O address that one of the bus's registers (kDataRegister, kControlRegister) has on the
// port at `base`: the control register lies 2 above the data register on every such port.
std::uint16_t addressOn(std::uint16_t base, std::int16_t registerAddress);

// "LPT1" for LPT1's base, else "the port at 0xD010".
std::string portName(std::uint16_t base);

}  // namespace saa1057
