#pragma once
// The frequency the chip is tuned to, as the operator reads and types it: N steps of the grid of
// the reference word B's REFH picks. The step is ten times the reference (10 kHz for 1 kHz, 12.5
// kHz for 1.25 kHz), and the chip keeps the reference of the last word B it took. Frequencies
// are whole hertz here, never floats, so that 98.125 MHz is exactly ratio 7850 on 12.5 kHz.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "word_b.hpp"
#include "words.hpp"

namespace saa1057 {

// The reference the chip divides its crystal down to, and the grid of its FM tuning steps.
struct Grid {
    std::int32_t referenceHz;
    constexpr std::int64_t stepHz() const { return 10 * std::int64_t{referenceHz}; }
    friend constexpr bool operator==(const Grid&, const Grid&) = default;
};

// The grid of each REFH choice, in word B's order.
inline constexpr std::array kGrids{Grid{1000}, Grid{1250}};
static_assert(kGrids.size() == fieldOf(Setting::REFH).choices.size(), "a grid for each REFH choice");
// What the chip counts in before it has taken a word B, as this tool assumes: the start-up's.
inline constexpr Grid kStartGrid = kGrids[fieldOf(Setting::REFH).startChoice];
// The grid a word B sets.
Grid gridOfWordB(std::string_view wordB);

// "12.5 kHz", "1.25 kHz"
std::string stepName(const Grid& grid);
std::string referenceName(const Grid& grid);
// "the 12.5 kHz grid of the 1.25 kHz reference"
std::string gridName(const Grid& grid);

// The chip's rated FM input. The tool still sends a ratio beyond it (the slider reaches 130.7
// MHz on 10 kHz, a bench may overdrive the input on purpose); it only says so.
inline constexpr std::int64_t kRatedInputLowestHz = 70'000'000;
inline constexpr std::int64_t kRatedInputHighestHz = 120'000'000;
bool withinRatedInput(std::int32_t ratio, const Grid& grid);
// "70 to 120 MHz"
std::string ratedInputText();

std::int64_t frequencyHz(std::int32_t ratio, const Grid& grid);

// A ratio's frequency in MHz as a general number: no trailing zeros, no separator for a whole
// number. The window passes its locale's separator ("98,2"); mhzText always writes a point.
std::string frequencyText(std::int32_t iDiv, const Grid& grid, std::string_view decimalSeparator);
std::string mhzText(std::int32_t iDiv, const Grid& grid);

// A ratio read from what an operator typed, or why it cannot be one.
struct ParsedRatio {
    std::int32_t ratio = 0;
    std::string problem;  // empty when `ratio` holds; else what is allowed, for a message
    explicit operator bool() const { return problem.empty(); }
};

// A frequency in MHz on the grid within the ratio range, read as written: "98.2" -> 9820 on 10
// kHz, 7856 on 12.5 kHz. One between two steps is refused with the grid and the nearest steps
// named. A point is always taken; so is `decimalSeparator` where it differs.
ParsedRatio ratioOfMHzText(std::string_view text, const Grid& grid, std::string_view decimalSeparator = ".");
// A whole ratio within the range: "9820" -> 9820.
ParsedRatio ratioOfRatioText(std::string_view text);
// A sweep's step in MHz on the grid, as ratio steps within kStepRange: "0.1" -> 10 on 10 kHz.
ParsedRatio stepOfMHzText(std::string_view text, const Grid& grid, std::string_view decimalSeparator = ".");

}  // namespace saa1057
