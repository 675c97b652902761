#pragma once
// What the Windows panel's command line asks for, read before any window or port exists, so that
// a bad option ends the program with one message (status 2) and touches nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "serial_lines.hpp"

namespace winpanel {

struct PanelOptions {
    bool exitNow = false;  // --help, --version or a bad option: show `message`, exit
    int exitStatus = 0;    // 0 for --help and --version, 2 for a bad option
    std::string message;
    bool simulate = false;
    std::string device;  // as given, for the footer and messages
    std::uint16_t base = 0;  // the port's data register
    std::optional<saa1057::SerialLines> serial;  // --serial: a COM port's lines instead
};

// `arguments` without the program's name, in UTF-8.
PanelOptions parsePanelArguments(const std::vector<std::string>& arguments);

std::string panelUsage();

}  // namespace winpanel
