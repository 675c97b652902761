#pragma once
// The bus monitor of --simulate, drawn with GDI: what the virtual chip holds (its last word A and
// word B) and the last frame, as text and as the three lines' traces.

#include <windows.h>

#include <optional>
#include <string>

#include "virtual_chip.hpp"

namespace winpanel {

class BusMonitorWindow {
public:
    BusMonitorWindow(HINSTANCE instance, saa1057::VirtualChip& chip);
    ~BusMonitorWindow();
    BusMonitorWindow(const BusMonitorWindow&) = delete;
    BusMonitorWindow& operator=(const BusMonitorWindow&) = delete;

    // Shown to the right of `panel`, on the same screen.
    void showBeside(HWND panel);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    void paint(HDC dc, int dpi) const;
    void heard(const saa1057::FrameReport& frame);

    HWND window_ = nullptr;
    std::string heldA_;  // the frame lines of the words the chip holds
    std::string heldB_;
    std::string lastLine_;
    std::optional<saa1057::FrameReport> last_;
};

}  // namespace winpanel
