#include "gpio_lines.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

#include "quoting.hpp"
#include "words.hpp"

namespace saa1057 {
namespace {

const std::string kExample = std::string("such as ") + kGpioLinesExample + " or gpiochip0:17,27,!22";
constexpr const char* kChipPrefix = "gpiochip";

GpioChipRef chipOf(const std::string& text) {
    if (text.find('/') != std::string::npos) {
        return {GpioChipRef::Kind::Path, text};
    }
    const std::string prefix = kChipPrefix;
    if (text.rfind(prefix, 0) == 0 && allDigits(text.substr(prefix.size()))) {
        return {GpioChipRef::Kind::Name, text};
    }
    return {GpioChipRef::Kind::Label, text};
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1) {
        parts.push_back(text.substr(from, at - from));
    }
    parts.push_back(text.substr(from));
    return parts;
}

// Spaces typed around the commas ("0, 1, 2") belong to no line.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "-1", "+5", "0x11": what a user means as a number, though no offset is written so.
bool looksLikeNumber(const std::string& text) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
                     std::all_of(text.begin() + 2, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    const bool signedDigits = text.size() > 1 && (text[0] == '-' || text[0] == '+') && allDigits(text.substr(1));
    return hex || signedDigits;
}

GpioLineRef lineOf(const std::string& text, const char* role) {
    GpioLineRef line;
    const std::string written = trimmed(text);
    line.activeLow = written.rfind('!', 0) == 0;
    line.name = trimmed(written.substr(line.activeLow ? 1 : 0));
    if (line.name.empty()) {
        throw GpioLinesError(std::string("no ") + role + " line given; each line is an offset or a "
                             "line name, with a leading ! for an active-low line");
    }
    if (line.name[0] == '!') {
        throw GpioLinesError(std::string("the ") + role + " line " + named(written, kShownLength) +
                             ": one leading ! marks an active-low line; a line whose name starts with ! "
                             "is given by its offset");
    }
    if (looksLikeNumber(line.name)) {
        throw GpioLinesError(std::string("the ") + role + " line " + named(line.name, kShownLength) +
                             " is no offset: write an offset in decimal digits, such as 17, or give a "
                             "line name");
    }
    if (allDigits(line.name)) {
        unsigned offset = 0;
        const char* end = line.name.data() + line.name.size();
        const auto [stop, error] = std::from_chars(line.name.data(), end, offset);
        if (error != std::errc() || stop != end) {
            throw GpioLinesError(std::string("the ") + role + " line " + named(line.name, kShownLength) +
                                 " is no line offset a chip can have");
        }
        line.offset = offset;
    }
    return line;
}

bool sameLine(const GpioLineRef& a, const GpioLineRef& b) {
    return a.offset && b.offset ? *a.offset == *b.offset : a.name == b.name;
}

// Only what the text shows; a name and an offset of one line are found out at the chip.
void checkDistinct(const GpioLines& lines) {
    const auto shared = sharedLines([&](std::size_t a, std::size_t b) { return sameLine(lines.lines[a], lines.lines[b]); });
    if (shared) {
        throw GpioLinesError(shared->text + " are both " + named(lines.lines[shared->first].name, kShownLength) +
                             "; each bus line needs a line of its own");
    }
}

}  // namespace

std::optional<SharedLines> sharedLines(const std::function<bool(std::size_t, std::size_t)>& same) {
    for (std::size_t a = 0; a < kBusLineCount; ++a) {
        for (std::size_t b = a + 1; b < kBusLineCount; ++b) {
            if (same(a, b)) {
                return SharedLines{a, b, std::string("the ") + kBusLineNames[a] + " and " + kBusLineNames[b] + " lines"};
            }
        }
    }
    return std::nullopt;
}

std::string GpioLines::describe() const {
    // The chip and the lines are as the operator wrote them: shown by the quoting rule.
    std::string text = named(chip.text) + ":";
    for (std::size_t i = 0; i < kBusLineCount; ++i) {
        text += std::string(i ? ", " : " ") + kBusLineNames[i] + " " + (lines[i].activeLow ? "!" : "") +
                named(lines[i].name);
    }
    return text;
}

GpioLines parseGpioLines(const std::string& text) {
    // Labels and paths may hold a colon (ACPI names such as INT3450:00); line lists do not.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        throw GpioLinesError(std::string("give the chip and its three lines as ") + kGpioLinesForm +
                             ", " + kExample);
    }
    const std::string chip = text.substr(0, colon);
    // A chip is never "gpiochip0:..." nor holds a comma: such a colon was typed in a line's name.
    const auto chipColon = chip.find(':');
    if (chip.find(',') != std::string::npos ||
        (chipColon != std::string::npos && chipOf(chip.substr(0, chipColon)).kind == GpioChipRef::Kind::Name)) {
        throw GpioLinesError("a line name cannot hold a colon, since the last colon ends the chip; give "
                             "that line by its offset");
    }
    const std::vector<std::string> parts = split(text.substr(colon + 1), ',');
    if (parts.size() != kBusLineCount) {
        throw GpioLinesError("give three lines after the chip, " + std::string(kGpioLinesForm) +
                             ", not " + std::to_string(parts.size()) + "; " + kExample +
                             (parts.size() > kBusLineCount ? "; a line whose name holds a comma is given by its offset" : ""));
    }
    GpioLines lines{chipOf(chip), {}};
    for (std::size_t i = 0; i < kBusLineCount; ++i) {
        lines.lines[i] = lineOf(parts[i], kBusLineNames[i]);
    }
    checkDistinct(lines);
    return lines;
}

}  // namespace saa1057
