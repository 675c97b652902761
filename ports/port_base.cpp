#include "port_base.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace saa1057 {
namespace {

// Below this the PC's own devices answer (timer, keyboard, interrupt and DMA controllers): a
// write there is never meant for a parallel port.
constexpr unsigned kLowestPortBase = 0x100;
// A port's registers start at a multiple of 4 (the ISA ports, and the 8-byte blocks of the PCI cards).
constexpr unsigned kPortBaseAlignment = 4;

bool sameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

std::string hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

}  // namespace

PortBase readPortBase(std::string_view text) {
    if (sameLetters(text, kLpt1Name)) {
        return {kLpt1Base, {}};
    }
    const std::string form = std::string("give ") + kPortBaseForm +
                             " (the Device Manager shows it among the port's resources).";
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
        return {0, "not a port here. On Windows " + form};
    }
    const std::string_view digits = text.substr(2);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        return {0, "not a hex address. On Windows " + form};
    }
    const std::size_t significant = std::min(digits.find_first_not_of('0'), digits.size());
    if (digits.size() - significant > 4) {
        return {0, "beyond the PC's I/O addresses, which end at 0xFFFF. On Windows " + form};
    }
    const unsigned base = digits.substr(significant).empty()
                              ? 0
                              : static_cast<unsigned>(std::stoul(std::string(digits.substr(significant)), nullptr, 16));
    if (base < kLowestPortBase) {
        return {0, "below " + hex(kLowestPortBase) +
                       " are the PC's own devices (timer, keyboard, interrupt controllers), never a "
                       "parallel port. On Windows " + form};
    }
    if (base % kPortBaseAlignment != 0) {
        return {0, "not where a port's registers start, which is always a multiple of 4. Give the "
                   "first address of the port's range, such as 0xD010 of 0xD010-0xD017."};
    }
    return {static_cast<std::uint16_t>(base), {}};
}

std::uint16_t addressOn(std::uint16_t base, std::int16_t registerAddress) {
    return static_cast<std::uint16_t>(base + (registerAddress - kDataRegister));
}

std::string portName(std::uint16_t base) {
    return base == kLpt1Base ? std::string(kLpt1Name) : "the port at " + hex(base);
}

}  // namespace saa1057
