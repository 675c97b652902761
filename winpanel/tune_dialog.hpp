#pragma once
// Tune to…: a small modal dialog that takes a frequency in MHz or a ratio N, read by the
// sender's own rules; what they refuse is told in the dialog, and nothing is sent.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "tune.hpp"

namespace winpanel {

// The ratio to tune to, or nothing when the operator cancelled.
// MHz are shown and read on `grid`, the one the chip tunes on.
std::optional<std::int32_t> askTuning(HWND owner, window::TuneUnit unit, std::int32_t currentRatio,
                                      const saa1057::Grid& grid, const std::string& decimalSeparator);

}  // namespace winpanel
