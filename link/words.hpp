#pragma once
// Word A, word B and the code tables that turn the window's choices into code bits.
// Words are bit strings: one '0'/'1' character per bit, first character sent first.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace saa1057 {

// What the window keeps between events; every field starts at zero or empty.
struct ControlState {
    std::int32_t iDiv = 0;
    std::int16_t iREFH = 0;
    std::int16_t iSLA = 0;
    std::int16_t iBRM = 0;
    std::string sCurrent;
    std::string sPhase;
    std::string sTest;
    std::string sWordB;
    std::string sWordA;
    std::int32_t iDelay = 0;  // bus speed D, read by the bus delay
};

inline constexpr std::int32_t kMinRatio = 7370;
inline constexpr std::int32_t kMaxRatio = 13070;
inline constexpr std::size_t kWordLength = 16;

// Word A: "0" and then N in 15 binary digits, by greedy subtraction of powers of two.
std::string converD_B(std::int32_t iValue);

std::string composeWordB(std::int16_t iREFH, std::string_view sCurrent, std::int16_t iSLA,
                         std::string_view sPhase, std::int16_t iBRM, std::string_view sTest);

// The frequency a ratio tunes to: N steps of 10 kHz, in MHz.
double frequencyMHz(std::int32_t iDiv);
// The same as plain text with a decimal point, whatever the locale: "108", "98.2", "73.71".
std::string mhzText(std::int32_t iDiv);

// Bits of word B (from 0) that every word B this tool builds holds at 1: the two kind bits and
// the FM bit.
inline constexpr std::array<std::size_t, 3> kWordBFixedOnes{0, 1, 7};

struct CodeRow {
    std::string_view item;  // list item text
    std::string_view code;  // bits it puts into word B
};

struct CodeTable {
    std::string_view label;
    std::span<const CodeRow> rows;
};

extern const CodeTable kCurrentCodes;
extern const CodeTable kPhaseCodes;
extern const CodeTable kTestCodes;

// The code of a list position; none for a position without a row (such as -1, nothing selected).
std::optional<std::string_view> codeAt(const CodeTable& table, int position);
// The list item that carries a code; none for a code the list does not offer.
std::optional<std::string_view> itemOf(const CodeTable& table, std::string_view code);

struct FlagTexts {
    std::string_view button;
    std::string_view whenOff;
    std::string_view whenOn;
};

extern const FlagTexts kREFHTexts;
extern const FlagTexts kSLATexts;
extern const FlagTexts kBRMTexts;

std::string_view flagText(const FlagTexts& texts, std::int16_t value);

}  // namespace saa1057
