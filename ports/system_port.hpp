#pragma once
// The port of the system the program runs on: a ppdev device on Linux, LPT1 through the
// port-I/O library on Windows; and on Linux, GPIO lines.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "gpio_lines.hpp"
#include "port.hpp"
#include "port_base.hpp"
#include "serial_lines.hpp"
#ifndef _WIN32
#include "ppdev_port.hpp"
#endif

namespace saa1057 {

#ifdef _WIN32
inline constexpr const char* kDefaultDevice = kLpt1Name;
inline constexpr const char* kPortNeeds = kPortBaseForm;
#else
inline constexpr const char* kDefaultDevice = kFirstParallelPort;
inline constexpr const char* kPortNeeds = "a ppdev device such as /dev/parport1";
#endif

// Why this system cannot drive `device` at all, for a message; nothing when it may (on Windows
// LPT1 or a port's base address in hex). Nothing is opened.
std::optional<std::string> unusableDevice(const std::string& device);

// Opens nothing yet: the port is had at its first write. A device this system cannot drive is
// a PortError at once.
std::unique_ptr<PortAccess> systemPort(const std::string& device);

// The bus on three GPIO lines, had at the first write; Linux only, elsewhere a PortError at once.
std::unique_ptr<PortAccess> gpioPort(const GpioLines& lines);

// The bus on a serial port's DTR, RTS and TXD (a tty on Linux, a COM port on Windows), had at
// the first write.
std::unique_ptr<PortAccess> serialPort(const SerialLines& lines);

// The port a program drives, as its options chose it: the parallel port (or on Windows a base
// address), GPIO lines or a serial port's lines. Every face reads its options into one.
struct PortChoice {
    std::string device = kDefaultDevice;  // --port
    std::optional<GpioLines> gpio;        // --gpio
    std::optional<SerialLines> serial;    // --serial
};

// A value such an option cannot take: the reason, to follow "--name VALUE: ", or for a value
// that names nothing, to follow "--name ".
class PortOptionError : public std::runtime_error {
public:
    PortOptionError(const std::string& reason, bool missing = false) : std::runtime_error(reason), missing(missing) {}
    bool missing;
};

// Reads the value of the option `name` ("port", "gpio" or "serial", without the dashes) into
// `choice`; nothing is opened.
void readPortOption(const std::string& name, const std::string& value, PortChoice& choice);

// What this machine can drive, a section for each kind of port, for the operator.
std::string portsHere();

// The port the choice names, had at its first write.
std::unique_ptr<PortAccess> portFor(const PortChoice& choice);

}  // namespace saa1057
