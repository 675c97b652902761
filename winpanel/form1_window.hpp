#pragma once
// The main window, `Form1`, with Win32's own controls, built from the window's description; its
// behaviour is window::Form1Model's, to which each notification is reported.

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "description.hpp"
#include "form1_model.hpp"
#include "keys.hpp"
#include "port.hpp"
#include "sweep_dialog.hpp"
#include "tune.hpp"

namespace winpanel {

// A control's id: 100 + its place in the description (ids 1 and 2 are IDOK and IDCANCEL, which
// Enter and Escape send).
inline constexpr int kFirstControlId = 100;
constexpr int idOf(window::Control control) {
    return kFirstControlId + static_cast<int>(control);
}
// The WM_COMMAND id of a command the window offers on its key (Ctrl+G, Ctrl+R) and in menus.
inline constexpr int kFirstCommandId = 90;  // then each window::Command in its order
constexpr int commandId(window::Command command) {
    return kFirstCommandId + static_cast<int>(command);
}

class Form1Window final : public window::Face, private window::SweepFace {
public:
    Form1Window(HINSTANCE instance, saa1057::PortAccess& port, std::string footer);
    ~Form1Window() override;
    Form1Window(const Form1Window&) = delete;
    Form1Window& operator=(const Form1Window&) = delete;

    // The load sequence, before the window is shown; throws PortError when the port cannot be had.
    void load();
    void show(int how);
    HWND handle() const { return window_; }
    // Whether `message` was the window's own: Enter and Escape for the behaviour (Escape first ends
    // a sweep), Ctrl+G (Tune to…), Ctrl+R (Sweep…), the tab key and the buttons' keys
    // (IsDialogMessage), in the window or the sweep dialog. Every message loop that runs the window
    // asks this first.
    bool handled(MSG& message);

    void showText(window::Control control, std::string_view text) override;
    void showValue(window::Control bar, std::int32_t value) override;
    void showFooter(const window::Footer& footer) override;
    void letGo(window::Control bar) override;
    void showDialogLater(std::string_view message) override;
    std::string decimalSeparator() const override;

private:
    // Ctrl+R, or "Sweep…" in the frequency box's context menu: the sweep dialog, one for the window.
    void openSweep();
    // What a sweep asks of the face: the window's timer, and the dialog's line.
    void wakeAt(saa1057::SweepClock::time_point due) override;
    void cancelWake() override;
    void showSweep(std::string_view line, bool running) override;

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    static LRESULT CALLBACK boxProcedure(HWND box, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR self);
    void tune(window::TuneUnit unit);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void createControls(HINSTANCE instance, int dpi);
    void createControl(HINSTANCE instance, const window::ControlDescription& description, int dpi,
                       const std::string* name);
    void fitToDpi(HWND made, const window::ControlDescription& description, int dpi, BOOL redraw);
    void placeControls(int dpi);
    void offerToolTips();
    void fitToolTips(int dpi);
    static DWORD ellipsisFor(const window::Footer& footer);
    // The footer's tooltip: its whole text where the label cuts it, or the failure's message.
    std::wstring footerTip(const window::Footer& footer) const;
    void scrolled(HWND bar, int code, int thumbAt);
    void report(window::Control bar, std::int32_t value, std::int32_t next);
    bool wheeled(WPARAM w, LPARAM l);
    void commanded(int id, int code);
    LRESULT coloured(HDC dc, HWND control);
    HWND control(window::Control which) const { return controls_[static_cast<std::size_t>(which)]; }
    // The control a window handle is (Form1 for the window itself), if it is one.
    std::optional<window::Control> controlOf(HWND handle) const;
    HFONT fontFor(const window::Font& font, int dpi);
    TTTOOLINFOW toolFor(HWND control) const;
    void addToolTip(HWND control, std::wstring text);

    HWND window_ = nullptr;
    std::array<HWND, window::kControlCount> controls_{};
    // One font for each face, size and weight the controls name (made again for a new DPI).
    std::vector<std::pair<window::Font, HFONT>> fonts_;
    std::array<HBRUSH, window::kControlCount> brushes_{};
    HBRUSH notSentBrush_ = nullptr;
    HWND toolTip_ = nullptr;  // made when the mouse first comes over the window
    HWND focus_ = nullptr;  // kept while the window is inactive
    bool footerNotSent_ = false;
    bool thumbHeld_ = false;
    std::wstring dialogMessage_;
    saa1057::PortAccess& port_;
    window::Form1Model model_;
    std::unique_ptr<SweepDialog> sweepDialog_;
};

// Until the window closes.
int runMessageLoop(Form1Window& window);

}  // namespace winpanel
