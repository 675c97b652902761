#pragma once
// A Windows serial port as named on the command line: COM1 to COM256, in any case, or the
// device form \\.\COMn. Pure text work, tested everywhere.

#include <optional>
#include <string>

namespace saa1057 {

inline constexpr unsigned kLastComPort = 256;
inline constexpr const char* kComPortForm = "COM1 to COM256 (or \\\\.\\COMn)";

// The port's number, or none for text that names no COM port.
std::optional<unsigned> comPortNumber(const std::string& text);

// "COM5": the port as the Device Manager and our messages name it.
std::string comPortName(unsigned number);

// The name CreateFile opens for port `number`: always the device form, which COM10 and up need.
std::string comDevicePath(unsigned number);

}  // namespace saa1057
