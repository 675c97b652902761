#pragma once
// The text of `--serial DEVICE[:CLOCK,DATA,ENABLE]`: a serial port and which of its three
// outputs (the modem lines DTR and RTS, and TXD held in a break) carries each bus line.
// Pure: nothing is opened here.

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "gpio_lines.hpp"

namespace saa1057 {

// Text that names no serial port and mapping, or a mapping the port's open would clock into
// the chip. The message says what is wrong and what is allowed.
class SerialLinesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The three outputs of a serial port a program can set at will.
enum class SerialOutput { Dtr, Rts, Txd };
inline constexpr std::size_t kSerialOutputCount = 3;
inline constexpr std::array<const char*, kSerialOutputCount> kSerialOutputNames{"DTR", "RTS", "TXD"};

struct SerialLineRef {
    SerialOutput output;
    // Plain: the bus line is at 1 while the modem line is asserted (for TXD, while the break is
    // on). Inverted ('!'): at 1 while it is not.
    bool inverted = false;

    // The bus line's level for the output's state, and back.
    bool levelOf(bool asserted) const { return asserted != inverted; }
    bool assertedFor(bool level) const { return level != inverted; }
};

struct SerialLines {
    std::string device;  // as written: a path, a name under /dev/serial/by-id, COM3
    std::array<SerialLineRef, kBusLineCount> lines;

    const SerialLineRef& line(BusLine which) const { return lines[static_cast<std::size_t>(which)]; }
    // For the operator: "/dev/ttyUSB0: clock !TXD, data !RTS, enable !DTR".
    std::string describe() const;
};

inline constexpr const char* kSerialLinesForm = "DEVICE[:CLOCK,DATA,ENABLE]";
// A USB-TTL adapter wired straight to the chip: its DTR# and RTS# pins are low while asserted
// and its TXD pin is low in a break, so each line is inverted. The enable line on DTR# is low
// from the kernel's first open on, and the clock on TXD does not move at the open, so the
// chip sees no clock while enable is high even on an adapter just plugged in.
inline constexpr const char* kDefaultSerialMapping = "!TXD,!RTS,!DTR";
// What the form's parts may be, for the programs' help and messages: DEVICE as the system names
// its ports, the rest alike.
#ifdef _WIN32
#define SAA1057_SERIAL_DEVICE_PART \
    "DEVICE is a COM port, COM1 to COM256 (the Device Manager's number under Ports (COM & LPT))"
inline constexpr const char* kSerialLinesExample = "COM5:!TXD,!RTS,!DTR";
#else
#define SAA1057_SERIAL_DEVICE_PART "DEVICE is a serial port (a path or a name under /dev/serial/by-id)"
inline constexpr const char* kSerialLinesExample = "/dev/ttyUSB0:!TXD,!RTS,!DTR";
#endif
inline constexpr const char* kSerialLinesParts =
    SAA1057_SERIAL_DEVICE_PART
    "; CLOCK, DATA and ENABLE are each one of DTR, RTS and TXD (held in a break), each once, a leading ! "
    "for an inverted line; the default, !TXD,!RTS,!DTR, is a USB-TTL adapter's pins wired "
    "straight to the chip";
#undef SAA1057_SERIAL_DEVICE_PART

SerialLines parseSerialLines(const std::string& text);

}  // namespace saa1057
