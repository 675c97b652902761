#pragma once
// Tune to…: a frequency in MHz or a ratio N typed by the operator, read by the command-line
// sender's own rules, and the texts of the small dialog that asks for it.

#include <cstdint>
#include <string>
#include <string_view>

#include "frequency.hpp"

namespace window {

enum class TuneUnit { MHz, Ratio };

inline constexpr std::string_view kTuneTitle = "Tune to";
inline constexpr std::string_view kTuneCommand = "Tune to\u2026";  // in the boxes' context menus
inline constexpr std::string_view kTuneUnitCaption[] = {"MHz", "Ratio N"};
// The widest message, in average characters, before it wraps.
inline constexpr int kTuneMessageWidth = 44;

// What the dialog offers first: the present tuning in `unit`, so that typing replaces it. MHz
// are on the grid the chip tunes on.
std::string presentTuning(TuneUnit unit, std::int32_t ratio, const saa1057::Grid& grid,
                          std::string_view decimalSeparator);

// The ratio that `typed` (spaces around it are dropped) tunes to on the chip's grid, or the line
// the dialog shows: what was typed, quoted and cut as the sender repeats a value, or "Nothing
// typed", then the rule it broke, which names the grid.
saa1057::ParsedRatio readTuning(TuneUnit unit, std::string_view typed, const saa1057::Grid& grid,
                                std::string_view decimalSeparator);

}  // namespace window
