#include "words.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace saa1057 {

std::string converD_B(std::int32_t iValue) {
    std::string word = "0";
    double rest = iValue;
    for (int n = 14; n >= 0; --n) {
        const double remainder = rest - std::ldexp(1.0, n);
        if (remainder >= 0) {
            word += '1';
            rest = std::round(remainder);
        } else {
            word += '0';
        }
    }
    return word;
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool readWholeNumber(std::string_view text, std::int32_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

std::string wholeNumberRule(std::string_view what, Range range) {
    return std::string(what) + " must be a whole number from " + std::to_string(range.lowest) +
           " to " + std::to_string(range.highest);
}

}  // namespace saa1057
