#pragma once
// Word A and the limits of what it carries. Words are bit strings: one '0'/'1' character per bit,
// first character sent first.

#include <cstdint>
#include <string>
#include <string_view>

namespace saa1057 {

inline constexpr std::size_t kWordLength = 16;

// A closed range of whole numbers.
struct Range {
    std::int32_t lowest;
    std::int32_t highest;
    constexpr bool holds(std::int32_t value) const { return value >= lowest && value <= highest; }
};

// One or more decimal digits and nothing else (no sign, no space).
bool allDigits(std::string_view text);
// A whole number and nothing else, into `value`; false for anything else.
bool readWholeNumber(std::string_view text, std::int32_t& value);
// "the ratio must be a whole number from 7370 to 13070", for messages.
std::string wholeNumberRule(std::string_view what, Range range);

// The division ratio N the window's slider offers; it always fits word A's 15 bits.
inline constexpr Range kRatioRange{7370, 13070};
inline constexpr std::int32_t kStartRatio = 10800;  // 108 MHz, sent at start-up
// How far a sweep may step at once, in ratio steps (of the grid): at most across the whole range.
inline constexpr Range kStepRange{1, kRatioRange.highest - kRatioRange.lowest};

// Word A: "0" and then N in 15 binary digits, by greedy subtraction of powers of two.
std::string converD_B(std::int32_t iValue);

}  // namespace saa1057
