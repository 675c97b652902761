#pragma once
// The frequency a ratio tunes to, as the operator reads and types it.

#include <cstdint>
#include <string>
#include <string_view>

namespace saa1057 {

// N steps of 10 kHz, in MHz.
double frequencyMHz(std::int32_t iDiv);

// A general number: at most 15 significant digits, no trailing zeros, no separator for a whole
// number. The window passes its locale's separator ("98,2"); mhzText always writes a point.
std::string frequencyText(std::int32_t iDiv, std::string_view decimalSeparator);
std::string mhzText(std::int32_t iDiv);

// A ratio read from what an operator typed, or why it cannot be one.
struct ParsedRatio {
    std::int32_t ratio = 0;
    std::string problem;  // empty when `ratio` holds; else what is allowed, for a message
    explicit operator bool() const { return problem.empty(); }
};

// A frequency in MHz on the 10 kHz grid within the ratio range, read as written, never through
// a float: "98.2" -> 9820. A point is always taken; so is `decimalSeparator` where it differs.
ParsedRatio ratioOfMHzText(std::string_view text, std::string_view decimalSeparator = ".");
// A whole ratio within the range: "9820" -> 9820.
ParsedRatio ratioOfRatioText(std::string_view text);
// A sweep's step in MHz on the 10 kHz grid, as ratio steps within kStepRange: "0.1" -> 10.
ParsedRatio stepOfMHzText(std::string_view text, std::string_view decimalSeparator = ".");

}  // namespace saa1057
