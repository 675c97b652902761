#include "serial_lines.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

#include "quoting.hpp"

namespace saa1057 {
namespace {

const std::string kExample = std::string("such as ") + kSerialLinesExample;

bool isModemLine(const SerialLineRef& line) {
    return line.output != SerialOutput::Txd;
}

std::string spelled(const SerialLineRef& line) {
    return (line.inverted ? "!" : "") + std::string(kSerialOutputNames[static_cast<std::size_t>(line.output)]);
}

// The kernel's open of a serial port asserts DTR and RTS together (in one register write) and,
// on the 8250, turns the break off at every open and close; an adapter just plugged in has
// DTR and RTS deasserted and no break. A mapping is refused where that would give the chip a
// clock edge while its enable line is at frame level.
struct UnsafeMapping {
    bool (*matches)(const SerialLines& lines);
    const char* reason;
    const char* remedy;
};

const std::array kUnsafeMappings{
    UnsafeMapping{[](const SerialLines& lines) {
                      const SerialLineRef& enable = lines.line(BusLine::Enable);
                      return isModemLine(enable) && !enable.inverted;
                  },
                  "the kernel asserts DTR and RTS at every open of the port, which would open a frame "
                  "while the open moves the other lines",
                  "put enable on !DTR, !RTS or TXD"},
    UnsafeMapping{[](const SerialLines& lines) {
                      const SerialLineRef& enable = lines.line(BusLine::Enable);
                      return !isModemLine(enable) && enable.inverted;
                  },
                  "the break is off on an adapter just plugged in and after every open and close of "
                  "an 8250 port, which would hold a frame open while the open moves DTR and RTS",
                  "put enable on !DTR, !RTS or TXD"},
    UnsafeMapping{[](const SerialLines& lines) {
                      return isModemLine(lines.line(BusLine::Enable)) && isModemLine(lines.line(BusLine::Clock));
                  },
                  "the first open after the adapter is plugged in asserts DTR and RTS in one write, so "
                  "the clock would move in the instant enable leaves frame level",
                  "put the clock on TXD or !TXD"},
};

void checkSafe(const SerialLines& lines) {
    for (const UnsafeMapping& unsafe : kUnsafeMappings) {
        if (unsafe.matches(lines)) {
            throw SerialLinesError("clock " + spelled(lines.line(BusLine::Clock)) + ", enable " +
                                   spelled(lines.line(BusLine::Enable)) + ": " + unsafe.reason + "; " +
                                   unsafe.remedy);
        }
    }
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(',', from)) != std::string::npos; from = at + 1) {
        parts.push_back(text.substr(from, at - from));
    }
    parts.push_back(text.substr(from));
    return parts;
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return text;
}

std::optional<SerialLineRef> lineOf(const std::string& text) {
    const std::string written = trimmed(text);
    const bool inverted = written.rfind('!', 0) == 0;
    const std::string name = upper(trimmed(written.substr(inverted ? 1 : 0)));
    for (std::size_t i = 0; i < kSerialOutputCount; ++i) {
        if (name == kSerialOutputNames[i]) {
            return SerialLineRef{static_cast<SerialOutput>(i), inverted};
        }
    }
    return std::nullopt;
}

// By-path names hold colons ("pci-0000:00:14.0-usb-0:1:1.0-port0"): the text after the last
// colon is a mapping only when it holds a comma or names an output.
bool looksLikeMapping(const std::string& text) {
    return text.find(',') != std::string::npos || lineOf(text).has_value();
}

SerialLines linesOf(const std::string& device, const std::string& mapping) {
    const std::vector<std::string> parts = split(mapping);
    if (parts.size() != kBusLineCount) {
        throw SerialLinesError("give three lines after the port, " + std::string(kSerialLinesForm) + ", not " +
                               std::to_string(parts.size()) + "; " + kExample);
    }
    SerialLines lines{device, {}};
    for (std::size_t i = 0; i < kBusLineCount; ++i) {
        const auto line = lineOf(parts[i]);
        if (!line) {
            const std::string written = trimmed(parts[i]);
            throw SerialLinesError(std::string(written.empty() ? "no " : "the ") + kBusLineNames[i] + " line " +
                                   (written.empty() ? "given" : named(written, kShownLength) + " is none of DTR, RTS and TXD") +
                                   "; each of DTR, RTS and TXD once, a leading ! for an inverted line");
        }
        lines.lines[i] = *line;
    }
    if (const auto shared = sharedLines([&](std::size_t a, std::size_t b) {
            return lines.lines[a].output == lines.lines[b].output;
        })) {
        throw SerialLinesError(shared->text + " are both " +
                               kSerialOutputNames[static_cast<std::size_t>(lines.lines[shared->first].output)] +
                               "; each bus line needs a line of its own");
    }
    checkSafe(lines);
    return lines;
}

}  // namespace

std::string SerialLines::describe() const {
    std::string text = named(device) + ":";
    for (std::size_t i = 0; i < kBusLineCount; ++i) {
        text += std::string(i ? ", " : " ") + kBusLineNames[i] + " " + spelled(lines[i]);
    }
    return text;
}

SerialLines parseSerialLines(const std::string& text) {
    const auto colon = text.rfind(':');
    const bool mapped = colon != std::string::npos && looksLikeMapping(text.substr(colon + 1));
    const std::string device = mapped ? text.substr(0, colon) : text;
    if (device.empty()) {
        throw SerialLinesError(std::string("give the serial port first, ") + kSerialLinesForm + ", " + kExample);
    }
    return linesOf(device, mapped ? text.substr(colon + 1) : kDefaultSerialMapping);
}

}  // namespace saa1057
