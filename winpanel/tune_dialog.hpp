#pragma once
// Tune to…: a small modal dialog that takes a frequency in MHz or a ratio N, read by the
// sender's own rules; what they refuse is told in the dialog, and nothing is sent.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tune.hpp"

namespace winpanel {

// The dialog's window class and its controls' ids, by which the checks under Wine find them too.
inline constexpr const wchar_t* kTuneClassName = L"SAA1057TuneTo";
enum TuneControlId : int { kOptMHz = 10, kOptRatio, kTxtTune, kLblProblem };

// Tunes to what was typed in the unit; "" when taken, else why not.
using Tune = std::function<std::string(window::TuneUnit, const std::string& typed)>;

// Opens with the present tuning in `unit` on `grid` (the one the chip tunes on), selected; OK
// hands what was typed to `tune` and closes where it was taken, else shows its line and keeps
// the text for a mend.
void askTuning(HWND owner, window::TuneUnit unit, std::int32_t currentRatio, const saa1057::Grid& grid,
               const std::string& decimalSeparator, const Tune& tune);

}  // namespace winpanel
