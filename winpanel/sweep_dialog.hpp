#pragma once
// Sweep…: a modeless dialog beside the window with the start, stop and step in MHz, the dwell and
// the repeat, read by the sender's own rules (window/sweeping.hpp), and Start and Stop. The run is
// the window model's; the dialog shows how far it got. Stop or Escape ends it after the frame on
// the wire; Escape closes the dialog when nothing runs.

#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "sweeping.hpp"

namespace winpanel {

// The dialog's window class and its controls' ids, by which the checks under Wine find them too:
// each box's caption just before its box, so that a screen reader names the box by it.
inline constexpr const wchar_t* kSweepClassName = L"SAA1057Sweep";
enum SweepControlId : int { kFirstCaption = 10, kFirstBox = 20, kLblSweep = 30, kCmdStop = 31 };
inline constexpr int kCmdStart = IDOK;      // Enter starts
inline constexpr int kCmdClose = IDCANCEL;  // as Escape

class SweepDialog {
public:
    using Start = std::function<void(saa1057::SweepPlan)>;
    // `grid`: the one the chip tunes on, when Start reads the boxes.
    SweepDialog(HWND owner, Start start, std::function<void()> stop, std::function<saa1057::Grid()> grid,
                std::string decimalSeparator);
    ~SweepDialog();
    SweepDialog(const SweepDialog&) = delete;
    SweepDialog& operator=(const SweepDialog&) = delete;

    // Shown, in front, with the focus.
    void open();
    // The run's line after each frame and at its end, and whether it still runs.
    void showSweep(std::string_view line, bool running);
    HWND handle() const { return dialog_; }

private:
    static LRESULT CALLBACK procedure(HWND dialog, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void makeControls(HWND owner);
    void startClicked();
    void cancelled();

    Start start_;
    std::function<void()> stop_;
    std::function<saa1057::Grid()> grid_;
    std::string separator_;
    HWND dialog_ = nullptr;
    std::array<HWND, window::kSweepBoxes> boxes_{};
    bool running_ = false;
};

}  // namespace winpanel
