#pragma once
// Sweep…: the window steps word A through a band with a dwell on each frequency. The dialog's
// texts and its five boxes read by the sender's own rules; the run itself is Form1Model's.

#include <array>
#include <string>
#include <string_view>

#include "description.hpp"
#include "sweep.hpp"

namespace window {

inline constexpr std::string_view kSweepTitle = "Sweep";
inline constexpr std::string_view kSweepCommand = "Sweep\u2026";  // in the frequency box's context menu
inline constexpr std::string_view kSweepStart = "Start";
inline constexpr std::string_view kSweepStop = "Stop";

// Whether a box's context menu offers Sweep…: the one that tunes in MHz, since a sweep is a band.
constexpr bool offersSweep(Control box) {
    return describe(box).traits.tunes == TuneUnit::MHz;
}

// The dialog's boxes, in their order.
enum class SweepBox { Start, Stop, Step, Dwell, Repeat };
inline constexpr std::size_t kSweepBoxes = 5;
using SweepTexts = std::array<std::string, kSweepBoxes>;
// Each box's caption; a message names the box by the word before the unit.
inline constexpr std::array<std::string_view, kSweepBoxes> kSweepBoxCaption{
    "Start (MHz)", "Stop (MHz)", "Step (MHz)", "Dwell (50ms, 2s)", "Repeat (passes, or forever)"};

// What the boxes hold when the dialog first opens: the FM band in 100 kHz steps, 200 ms on each,
// once.
SweepTexts firstSweepTexts(std::string_view decimalSeparator);

// The plan the boxes ask for, in MHz on the chip's grid, or the line the dialog shows: the box,
// what was typed and the rule, which names the grid.
saa1057::Parsed<saa1057::SweepPlan> readSweep(const SweepTexts& typed, const saa1057::Grid& grid,
                                              std::string_view decimalSeparator);

}  // namespace window
