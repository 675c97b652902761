#include "frequency.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "words.hpp"

namespace saa1057 {
namespace {

constexpr int kHundredthsPerMHz = 100;  // the 10 kHz grid

std::string mhzProblem() {
    return "the frequency must be on the 10 kHz grid from " + mhzText(kRatioRange.lowest) + " to " +
           mhzText(kRatioRange.highest) + " MHz (such as 98.2)";
}

std::string stepProblem() {
    return "the step must be on the 10 kHz grid from " + mhzText(kStepRange.lowest) + " to " +
           mhzText(kStepRange.highest) + " MHz (such as 0.1)";
}

// "98.2" -> 9820; none for anything that is not a number on the grid.
std::optional<std::int32_t> hundredthsOf(std::string_view text, std::string_view separator) {
    std::size_t point = text.find('.');
    std::size_t pointLength = 1;
    if (point == std::string_view::npos && !separator.empty()) {
        point = text.find(separator);
        pointLength = separator.size();
    }
    const std::string_view whole = text.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + pointLength);
    if (whole.size() > 4 || !allDigits(whole) || (point != std::string_view::npos && !allDigits(fraction))) {
        return std::nullopt;
    }
    while (fraction.size() > 2 && fraction.back() == '0') {
        fraction.remove_suffix(1);
    }
    if (fraction.size() > 2) {
        return std::nullopt;  // finer than 10 kHz
    }
    std::int32_t units = 0;
    std::int32_t hundredths = 0;
    readWholeNumber(whole, units);
    if (!fraction.empty()) {
        readWholeNumber(fraction, hundredths);
        hundredths *= fraction.size() == 1 ? 10 : 1;
    }
    return units * kHundredthsPerMHz + hundredths;
}

}  // namespace

double frequencyMHz(std::int32_t iDiv) {
    const std::int32_t tensOfKHz = iDiv * 10;
    return tensOfKHz / 1000.0;
}

std::string frequencyText(std::int32_t iDiv, std::string_view decimalSeparator) {
    // Not printf: it writes the C library's locale's separator, which Qt sets to the session's.
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, frequencyMHz(iDiv), std::chars_format::general, 15).ptr;
    std::string shown(text, end);
    if (const auto point = shown.find('.'); point != std::string::npos) {
        shown.replace(point, 1, decimalSeparator);
    }
    return shown;
}

std::string mhzText(std::int32_t iDiv) {
    return frequencyText(iDiv, ".");
}

ParsedRatio ratioOfMHzText(std::string_view text, std::string_view decimalSeparator) {
    const auto ratio = hundredthsOf(text, decimalSeparator);
    if (!ratio || !kRatioRange.holds(*ratio)) {
        return {0, mhzProblem()};
    }
    return {*ratio, ""};
}

ParsedRatio stepOfMHzText(std::string_view text, std::string_view decimalSeparator) {
    const auto steps = hundredthsOf(text, decimalSeparator);
    if (!steps || !kStepRange.holds(*steps)) {
        return {0, stepProblem()};
    }
    return {*steps, ""};
}

ParsedRatio ratioOfRatioText(std::string_view text) {
    std::int32_t ratio = 0;
    if (!readWholeNumber(text, ratio) || !kRatioRange.holds(ratio)) {
        return {0, wholeNumberRule("the ratio", kRatioRange)};
    }
    return {ratio, ""};
}

}  // namespace saa1057
