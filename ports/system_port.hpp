#pragma once
// The port of the system the program runs on: a ppdev device on Linux, LPT1 through the
// port-I/O library on Windows; and on Linux, GPIO lines.

#include <memory>
#include <optional>
#include <string>

#include "gpio_lines.hpp"
#include "port.hpp"
#include "port_base.hpp"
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

}  // namespace saa1057
