#include "frequency.hpp"

#include <optional>

namespace saa1057 {
namespace {

constexpr int kHzDigitsOfMHz = 6;
constexpr int kHzDigitsOfKHz = 3;
constexpr std::size_t kWholeDigits = 4;  // more than any frequency of the range has

// value / 10^places as a general number: "98.2125", "108", "12.5".
std::string decimalText(std::int64_t value, int places, std::string_view separator) {
    std::int64_t unit = 1;
    for (int i = 0; i < places; ++i) {
        unit *= 10;
    }
    std::string text = std::to_string(value / unit);
    std::string fraction = std::to_string(unit + value % unit).substr(1);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (!fraction.empty()) {
        text.append(separator).append(fraction);
    }
    return text;
}

std::string kHzText(std::int64_t hz) {
    return decimalText(hz, kHzDigitsOfKHz, ".");
}

std::string mhzOfHz(std::int64_t hz) {
    return decimalText(hz, kHzDigitsOfMHz, ".");
}

// What was typed, to the hertz; `exact` is false when nonzero digits finer than 1 Hz followed.
struct Hertz {
    std::int64_t hz;
    bool exact;
};

// "98.2125" -> 98212500 Hz; none for anything that is not a number in MHz.
std::optional<Hertz> hertzOf(std::string_view text, std::string_view separator) {
    std::size_t point = text.find('.');
    std::size_t pointLength = 1;
    if (point == std::string_view::npos && !separator.empty()) {
        point = text.find(separator);
        pointLength = separator.size();
    }
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + pointLength);
    if (whole.size() > kWholeDigits || !allDigits(whole) ||
        (point != std::string_view::npos && !allDigits(fraction))) {
        return std::nullopt;
    }
    std::int64_t hz = 0;
    for (const char digit : whole) {
        hz = hz * 10 + (digit - '0');
    }
    for (std::size_t i = 0; i < kHzDigitsOfMHz; ++i) {
        hz = hz * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    }
    const bool exact = fraction.size() <= kHzDigitsOfMHz ||
                       fraction.find_first_not_of('0', kHzDigitsOfMHz) == std::string_view::npos;
    return Hertz{hz, exact};
}

// A number in MHz as grid steps within `steps`, or the rule it broke: out of the range (or no
// number), or between two steps.
ParsedRatio stepsOfMHzText(std::string_view text, const Grid& grid, std::string_view separator,
                           std::string_view what, Range steps, std::string_view example) {
    const std::int64_t step = grid.stepHz();
    const std::int64_t lowest = steps.lowest * step;
    const std::int64_t highest = steps.highest * step;
    const auto typed = hertzOf(text, separator);
    if (!typed || typed->hz < lowest || typed->hz > highest || (typed->hz == highest && !typed->exact)) {
        return {0, std::string(what) + " must be on the " + stepName(grid) + " grid from " + mhzOfHz(lowest) +
                       " to " + mhzOfHz(highest) + " MHz (such as " + std::string(example) + ")"};
    }
    const std::int64_t below = typed->hz / step;
    if (!typed->exact || typed->hz % step != 0) {
        return {0, "not on " + gridName(grid) + "; the nearest are " + mhzOfHz(below * step) + " and " +
                       mhzOfHz((below + 1) * step) + " MHz"};
    }
    return {static_cast<std::int32_t>(below), ""};
}

}  // namespace

Grid gridOfWordB(std::string_view wordB) {
    const WordBField& refh = fieldOf(Setting::REFH);
    const std::string_view code = codeIn(refh, wordB);
    for (std::size_t choice = 0; choice < refh.choices.size(); ++choice) {
        if (refh.choices[choice].code == code) {
            return kGrids[choice];
        }
    }
    return kStartGrid;  // not reached: the REFH bit has a choice for each value
}

std::string stepName(const Grid& grid) {
    return kHzText(grid.stepHz()) + " kHz";
}

std::string referenceName(const Grid& grid) {
    return kHzText(grid.referenceHz) + " kHz";
}

std::string gridName(const Grid& grid) {
    return "the " + stepName(grid) + " grid of the " + referenceName(grid) + " reference";
}

std::int64_t frequencyHz(std::int32_t ratio, const Grid& grid) {
    return ratio * grid.stepHz();
}

bool withinRatedInput(std::int32_t ratio, const Grid& grid) {
    const std::int64_t hz = frequencyHz(ratio, grid);
    return hz >= kRatedInputLowestHz && hz <= kRatedInputHighestHz;
}

std::string ratedInputText() {
    return mhzOfHz(kRatedInputLowestHz) + " to " + mhzOfHz(kRatedInputHighestHz) + " MHz";
}

// Not printf: it writes the C library's locale's separator, which Qt sets to the session's.
std::string frequencyText(std::int32_t iDiv, const Grid& grid, std::string_view decimalSeparator) {
    return decimalText(frequencyHz(iDiv, grid), kHzDigitsOfMHz, decimalSeparator);
}

std::string mhzText(std::int32_t iDiv, const Grid& grid) {
    return frequencyText(iDiv, grid, ".");
}

ParsedRatio ratioOfMHzText(std::string_view text, const Grid& grid, std::string_view decimalSeparator) {
    return stepsOfMHzText(text, grid, decimalSeparator, "the frequency", kRatioRange, "98.2");
}

ParsedRatio stepOfMHzText(std::string_view text, const Grid& grid, std::string_view decimalSeparator) {
    return stepsOfMHzText(text, grid, decimalSeparator, "the step", kStepRange, "0.1");
}

ParsedRatio ratioOfRatioText(std::string_view text) {
    std::int32_t ratio = 0;
    if (!readWholeNumber(text, ratio) || !kRatioRange.holds(ratio)) {
        return {0, wholeNumberRule("the ratio", kRatioRange)};
    }
    return {ratio, ""};
}

}  // namespace saa1057
