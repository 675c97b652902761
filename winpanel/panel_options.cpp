/*
 * Reads the arguments in one pass into a PanelOptions and returns early, with exitNow set, at the
 * first help request, version request or mistake. What depends on the options together waits until
 * the loop is over: the clash between port choices, and the base address when none was read.
 * Messages go back as text for the caller to show, so the caller has to test exitNow before it
 * uses any other field.
 */
#include "panel_options.hpp"

#include <algorithm>
#include <string_view>

#include "port_base.hpp"
#include "quoting.hpp"
#include "com_port_name.hpp"
#include "system_port.hpp"
#include "saa1057_version.hpp"

namespace winpanel {
namespace {

// Starts from a fresh PanelOptions, so whatever was parsed before the exit is dropped.
PanelOptions exitWith(int status, std::string message) {
    PanelOptions options;
    options.exitNow = true;
    options.exitStatus = status;
    options.message = std::move(message);
    return options;
}

// Each refusal in the parser passes through here, which keeps status 2 and the pointer to --help
// the same for them all.
PanelOptions badOption(const std::string& message) {
    return exitWith(2, message + "\nsaa1057-panel --help lists the options.");
}

}  // namespace

// The accepted forms come from the same constants as the "needs a value" message, so help and
// errors agree. The leading std::string makes each + append text instead of adding pointers.
std::string panelUsage() {
    return std::string("Usage: saa1057-panel [--port PORT | --serial COMn[:CLOCK,DATA,ENABLE] | --simulate]\n"
                       "Programs an SAA1057 PLL synthesizer on a parallel port or a serial port's lines.\n\n"
                       "  --port PORT   the port: ") +
           saa1057::kPortBaseForm + "; default " + saa1057::kLpt1Name +
           "\n"
           "  --serial COMn[:CLOCK,DATA,ENABLE]\n"
           "                a COM port's DTR, RTS and TXD instead: " +
           saa1057::kComPortForm +
           ";\n"
           "                CLOCK, DATA and ENABLE each one of DTR, RTS and TXD, ! inverted;\n"
           "                default " +
           saa1057::kDefaultSerialMapping +
           ", a USB-TTL adapter wired straight\n"
           "  --simulate    drive the virtual chip instead of a port; a bus monitor window\n"
           "                shows what it received\n"
           "  -h, --help    show this help and exit\n"
           "  --version     show the version and exit\n\n"
           "'saa1057-send --ports' lists the ports of this PC.\n"
           "Exit status: 0 closed, 1 the port failed at start, 2 bad arguments.\n";
}

PanelOptions parsePanelArguments(const std::vector<std::string>& arguments) {
    PanelOptions options;
    options.device = saa1057::kLpt1Name;
    // Names only, without their values, so "--port=A --port B" is refused as a repeat.
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // "--port=0x378" gives equals 6 and the name "--port". With no '=', equals is npos and
        // substr keeps the whole argument; so does an argument that lacks the double dash.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.starts_with("--") ? argument.substr(0, equals) : argument;
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            return badOption(name + " is given twice.");
        }
        seen.push_back(name);
        if (name == "-h" || name == "--help" || name == "/?" || name == "-?") {  // the last two as Windows has them
            return exitWith(0, panelUsage());
        }
        // A value makes this test fail: "--version=1" falls through to the unknown option message,
        // as "--simulate=1" does.
        if (name == "--version" && equals == std::string::npos) {
            return exitWith(0, std::string("saa1057-panel ") + saa1057::kVersion + "\n");
        }
        if (name == "--simulate" && equals == std::string::npos) {
            options.simulate = true;
        } else if (name == "--port" || name == "--serial") {
            const bool inline_value = equals != std::string::npos;
            const std::string needs = name + " needs a value: " +
                                      (name == "--port" ? saa1057::kPortBaseForm : saa1057::kComPortForm) + ".";
            if (!inline_value && i + 1 == arguments.size()) {
                return badOption(needs);
            }
            // The separate form takes the next argument whatever it looks like, so "--port
            // --simulate" reads "--simulate" as the port. The ++i keeps the loop from parsing the
            // value again. An inline value keeps any later '=', because the split is at the first.
            const std::string value = inline_value ? argument.substr(equals + 1) : arguments[++i];
            if (value.empty()) {
                return badOption(needs);
            }
            if (name == "--serial") {
                // Filled apart from options and copied only once the reader has returned without
                // throwing.
                saa1057::PortChoice choice;
                try {
                    saa1057::readPortOption("serial", value, choice);
                } catch (const saa1057::PortOptionError& error) {
                    return badOption("--serial " + saa1057::quoted(value) + ": " + error.what() + ".");
                }
                options.serial = choice.serial;
                continue;
            }
            // A non-empty problem means the text was refused. On success the typed text is kept
            // for display, beside the address read from it.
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
    // Looks at what was typed, not at the values: --port naming the default port still counts as a
    // choice.
    const auto given = [&](const char* option) { return std::find(seen.begin(), seen.end(), option) != seen.end(); };
    // Repeats were refused in the loop, so each option adds at most 1; --port with --serial makes
    // 2 and is refused in either order.
    if (int(options.simulate) + int(given("--port")) + int(given("--serial")) > 1) {
        return badOption("give only one of --port, --serial and --simulate.");
    }
    // 0 stands for no address read, which is also the case with --serial or --simulate.
    if (options.base == 0) {
        options.base = saa1057::kLpt1Base;
    }
    return options;
}

}  // namespace winpanel
