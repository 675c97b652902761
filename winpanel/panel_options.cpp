#include "panel_options.hpp"

#include <algorithm>
#include <string_view>

#include "port_base.hpp"
#include "quoting.hpp"
#include "saa1057_version.hpp"

namespace winpanel {
namespace {

PanelOptions exitWith(int status, std::string message) {
    PanelOptions options;
    options.exitNow = true;
    options.exitStatus = status;
    options.message = std::move(message);
    return options;
}

PanelOptions badOption(const std::string& message) {
    return exitWith(2, message + "\nsaa1057-panel --help lists the options.");
}

}  // namespace

std::string panelUsage() {
    return std::string("Usage: saa1057-panel [--port PORT | --simulate]\n"
                       "Programs an SAA1057 PLL synthesizer on a parallel port.\n\n"
                       "  --port PORT   the port: ") +
           saa1057::kPortBaseForm + "; default " + saa1057::kLpt1Name +
           "\n"
           "  --simulate    drive the virtual chip instead of a port; a bus monitor window\n"
           "                shows what it received\n"
           "  -h, --help    show this help and exit\n"
           "  --version     show the version and exit\n\n"
           "Exit status: 0 closed, 1 the port failed at start, 2 bad arguments.\n";
}

PanelOptions parsePanelArguments(const std::vector<std::string>& arguments) {
    PanelOptions options;
    options.device = saa1057::kLpt1Name;
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::size_t equals = argument.find('=');
        const std::string name = argument.starts_with("--") ? argument.substr(0, equals) : argument;
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            return badOption(name + " is given twice.");
        }
        seen.push_back(name);
        if (name == "-h" || name == "--help") {
            return exitWith(0, panelUsage());
        }
        if (name == "--version" && equals == std::string::npos) {
            return exitWith(0, std::string("saa1057-panel ") + saa1057::kVersion + "\n");
        }
        if (name == "--simulate" && equals == std::string::npos) {
            options.simulate = true;
        } else if (name == "--port") {
            const bool inline_value = equals != std::string::npos;
            if (!inline_value && i + 1 == arguments.size()) {
                return badOption(std::string("--port needs a value: ") + saa1057::kPortBaseForm + ".");
            }
            const std::string value = inline_value ? argument.substr(equals + 1) : arguments[++i];
            if (value.empty()) {
                return badOption(std::string("--port needs a value: ") + saa1057::kPortBaseForm + ".");
            }
            const saa1057::PortBase read = saa1057::readPortBase(value);
            if (!read.problem.empty()) {
                return badOption("--port " + saa1057::quoted(value) + ": " + read.problem);
            }
            options.device = value;
            options.base = read.base;
        } else if (argument.starts_with("-")) {
            return badOption("Unknown option " + saa1057::quoted(argument) + ".");
        } else {
            return badOption("unexpected argument " + saa1057::quoted(argument) + ".");
        }
    }
    if (options.simulate && std::find(seen.begin(), seen.end(), "--port") != seen.end()) {
        return badOption("give only one of --port and --simulate.");
    }
    if (options.base == 0) {
        options.base = saa1057::kLpt1Base;
    }
    return options;
}

}  // namespace winpanel
