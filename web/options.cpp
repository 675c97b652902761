/*
 * Reads the command line into WebOptions and writes the help text. parseWebArguments() goes
 * through the arguments once, from left to right, and returns at the first mistake or at a request
 * for help or version; such a result has exitNow set and carries the message and status for the
 * caller to print and leave with. Port options are only collected on the way and are read after
 * the loop, once it is known that no other choice excludes them. Nothing is opened or bound here.
 */
#include "options.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <functional>

#include "saa1057_version.hpp"
#include "quoting.hpp"
#include "system_port.hpp"
#include "words.hpp"

namespace web {
namespace {

// The other fields keep their defaults and mean nothing once exitNow is set.
WebOptions exitWith(int status, std::string message) {
    WebOptions options;
    options.exitNow = true;
    options.exitStatus = status;
    options.message = std::move(message);
    return options;
}

// The program's prefix is put in here, since main() prints the message as it stands.
WebOptions badOption(const std::string& reason) {
    return exitWith(2, kSaidBy + reason + "\n(see " + kProgramName + " --help)\n");
}

// Only numeric addresses pass: inet_pton() looks up no names, so "localhost" is refused. The 16
// bytes hold an IPv6 address, the longer of the two families; the result itself is not kept.
bool isAddress(const std::string& text, int family) {
    std::array<unsigned char, 16> bytes{};
    return inet_pton(family, text.c_str(), bytes.data()) == 1;
}

// An option and the number of values that follow it.
struct Option {
    std::string_view name;
    int values;
};
// The values count tells the parser how far to step. A name added here also needs a branch in
// parseWebArguments(), or it would be accepted and do nothing.
constexpr std::array kOptions{Option{"--port", 1},   Option{"--gpio", 1}, Option{"--serial", 1},
                              Option{"--simulate", 0}, Option{"--listen", 1}, Option{"--tls", 2},
                              Option{"--help", 0},     Option{"-h", 0},     Option{"--version", 0}};
constexpr std::array<std::string_view, 3> kPortOptions{"--port", "--gpio", "--serial"};

}  // namespace

// Splits at the last colon, since an IPv6 address has colons of its own: "[::1]:8057" gives
// "[::1]" and "8057". Without brackets, "::1:8057" leaves "::1", which is tested as IPv4 and
// refused, as is the empty address of ":8057".
std::optional<Listen> readListen(const std::string& text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    std::string address = text.substr(0, colon);
    // More than 2 characters, so that "[]" is not stripped to nothing; it stays as it is and fails
    // as an IPv4 address.
    const bool bracketed = address.size() > 2 && address.front() == '[' && address.back() == ']';
    if (bracketed) {
        address = address.substr(1, address.size() - 2);
    }
    std::int32_t port = 0;
    if (!saa1057::readWholeNumber(text.substr(colon + 1), port) || port < 0 || port > 65535 ||
        !(bracketed ? isAddress(address, AF_INET6) : isAddress(address, AF_INET))) {
        return std::nullopt;
    }
    return Listen{address, port};
}

// Expects the program's name at index 0 and skips it. Since the first finding decides, "--help
// --bogus" shows the help while "--bogus --help" is an error.
WebOptions parseWebArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string_view> given;
    WebOptions options;
    std::vector<std::pair<std::string, std::string>> portOptions;  // read once no other excludes them
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The whole argument must match, so "--port=X" is an unknown option; values come as
        // arguments of their own.
        const auto* option = std::find_if(kOptions.begin(), kOptions.end(),
                                          [&argument](const Option& o) { return o.name == argument; });
        if (option == kOptions.end()) {
            return badOption(argument.starts_with('-') ? "Unknown option " + saa1057::quoted(argument) + "."
                                                       : "unexpected argument " + saa1057::quoted(argument) + ".");
        }
        if (std::find(given.begin(), given.end(), option->name) != given.end()) {
            return badOption(argument + " is given twice.");
        }
        given.push_back(option->name);
        // The last value must still lie inside the list: for "--tls A" the list has 3 entries, i
        // is 1, and 1 + 2 reaches 3, so it is refused. A value is taken whatever it looks like,
        // even when it starts with a dash.
        if (i + static_cast<std::size_t>(option->values) >= arguments.size()) {
            return badOption(argument + " needs " + (option->values == 2 ? "two values." : "a value."));
        }
        const auto value = [&](int n) { return arguments[i + static_cast<std::size_t>(n)]; };
        if (option->name == "--help" || option->name == "-h") {
            return exitWith(0, webUsage());
        }
        if (option->name == "--version") {
            return exitWith(0, std::string(kProgramName) + " " + saa1057::kVersion + "\n" + saa1057::kVersionNotice);
        }
        if (option->name == "--simulate") {
            options.simulate = true;
        } else if (std::find(kPortOptions.begin(), kPortOptions.end(), option->name) != kPortOptions.end()) {
            // Kept without the dashes, "port" for "--port", which is the name readPortOption() is
            // given below.
            portOptions.emplace_back(option->name.substr(2), value(1));
        } else if (option->name == "--listen") {
            const std::optional<Listen> listen = readListen(value(1));
            if (!listen) {
                return badOption("--listen " + saa1057::quoted(value(1)) +
                                 ": write it as ADDRESS:PORT, an IPv4 address (0.0.0.0 for every one) or an IPv6 "
                                 "one in brackets, and a port from 0 to 65535.");
            }
            options.listen = *listen;
        } else if (option->name == "--tls") {
            if (value(1).empty() || value(2).empty()) {
                return badOption("--tls needs a certificate file and its key file.");
            }
            options.tls = Tls{value(1), value(2)};
        }
        // Steps over the values, so that the loop's own ++i lands on the next option.
        i += static_cast<std::size_t>(option->values);
    }
    // The bool counts as 0 or 1. A repeated option was refused above, so a sum over 1 means two
    // different ones; a sum of 0 is fine and leaves options.port at its default.
    if (options.simulate + portOptions.size() > 1) {
        return badOption("give only one of --port, --gpio, --serial and --simulate.");
    }
    // At most one entry is left by now.
    for (const auto& [name, value] : portOptions) {
        if (name == "port" && value.empty()) {
            return badOption("--port needs " + std::string(saa1057::kPortNeeds) + ".");
        }
        try {
            saa1057::readPortOption(name, value, options.port);
        } catch (const saa1057::PortOptionError& error) {
            return badOption("--" + name + " " + saa1057::quoted(value) + ": " + error.what() + ".");
        }
    }
    return options;
}

// Lays the rows out in two columns, the names on the left and the descriptions wrapped on the
// right, from column 35 up to a width of 79, which leaves 44 characters a line.
std::string webUsage() {
    const std::string gpio = std::string("Drive the chip from three Linux GPIO lines instead: ") +
                             saa1057::kGpioLinesParts + ", such as " + saa1057::kGpioLinesExample + ". " +
                             saa1057::kGpioLineRule;
    const std::string serial = std::string("Drive the chip from a serial port's DTR, RTS and TXD instead: ") +
                               saa1057::kSerialLinesParts + ", such as " + saa1057::kSerialLinesExample + ".";
    const std::array<std::pair<std::string, std::string>, 8> rows{{
        {"--port <DEVICE>", "Drive another port: " + std::string(saa1057::kPortNeeds) + "."},
        {std::string("--gpio <") + saa1057::kGpioLinesForm + ">", gpio},
        {std::string("--serial <") + saa1057::kSerialLinesForm + ">", serial},
        {"--simulate", "Drive the virtual chip instead of a port; the page shows a bus monitor, and standard "
                       "output gets one line a frame."},
        {"--listen <ADDRESS:PORT>", "Listen there instead of " + std::string(kDefaultAddress) + ":" +
                                        std::to_string(kDefaultPort) +
                                        ", such as 0.0.0.0:8057 for the LAN or [::1]:8057 for IPv6 loopback; "
                                        "port 0 lets the system pick one."},
        {"--tls <CERTIFICATE> <KEY>", "Serve HTTPS with this certificate and its private key (PEM files)."},
        {"-h, --help", "Show this help and exit."},
        {"--version", "Show the version and exit."},
    }};
    std::string text = std::string("Usage: ") + kProgramName +
                       " [options]\nServes the SAA1057 window to browsers, for a bench without a screen: the same "
                       "controls, keys and ports as saa1057-panel. With no options it drives the first parallel "
                       "port, " + saa1057::kDefaultDevice + ". The address to open, with the token every request "
                       "needs, is printed on standard error.\n\nOptions:\n";
    constexpr std::size_t kColumn = 35;
    constexpr std::size_t kWidth = 79;
    for (const auto& [names, description] : rows) {
        std::string line = "  " + names;
        std::size_t at = 0;
        while (at < description.size()) {
            // Pads to the column, or by one space when the names already reach it. After the first
            // line of a row `line` is empty, so this makes the indent of the lines that follow.
            line.resize(std::max(line.size() + 1, kColumn), ' ');
            std::size_t end = std::min(description.size(), at + (kWidth - kColumn));
            if (end < description.size()) {
                // Breaks after the last space at or before the limit; a space right at the limit
                // means that the word before it just fits. A word of more than 44 characters would
                // find no space past `at`, and the loop would not move on, so descriptions must
                // not hold one.
                end = description.rfind(' ', end) + 1;
            }
            line += description.substr(at, end - at);
            while (line.ends_with(' ')) line.pop_back();
            text += line + "\n";
            line.clear();
            at = end;
        }
    }
    return text;
}

}  // namespace web
