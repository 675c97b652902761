/*
 * Builds the sweep window once and then shows and hides it, so the typed texts outlast a close.
 * Start turns the boxes into a plan and hands it to the start_ callback; Stop, and Escape during a
 * run, call stop_. Neither touches running_: it changes only in showSweep, through which the owner
 * of the run reports back, and which also switches the buttons and locks the boxes. Window
 * messages reach the object through the pointer stored at creation.
 */
#include "sweep_dialog.hpp"

#include <utility>

#include "dpi.hpp"
#include "spoken.hpp"
#include "win_text.hpp"
#include "window_class.hpp"

namespace winpanel {
namespace {


// 96-DPI pixels: a row a box, its caption on the left; the line and the buttons below.
constexpr int kMargin = 12;
// Leaves 6 pixels between boxes 22 high.
constexpr int kRowHeight = 28;
constexpr int kCaptionWidth = 170;
constexpr int kBoxWidth = 110;
constexpr int kBoxHeight = 22;
// 170 + 4 + 110 = 284, the width that the line and the button row also keep to.
constexpr int kWidth = kCaptionWidth + 4 + kBoxWidth;
// Follows the number of boxes, and the buttons and client height follow it: five boxes would give
// 12 + 28 * 5 = 152 here, buttons at 204 and a client area 240 high.
constexpr int kLineTop = kMargin + kRowHeight * static_cast<int>(window::kSweepBoxes);
constexpr int kLineHeight = 44;
constexpr int kButtonTop = kLineTop + kLineHeight + 8;
constexpr SIZE kButton{76, 24};
constexpr SIZE kClient{kMargin * 2 + kWidth, kButtonTop + kButton.cy + kMargin};

}  // namespace

// The callbacks and the separator must be in place before makeControls, which already formats the
// first texts with the separator.
SweepDialog::SweepDialog(HWND owner, Start start, std::function<void()> stop, std::function<saa1057::Grid()> grid,
                         std::string decimalSeparator)
    : start_(std::move(start)), stop_(std::move(stop)), grid_(std::move(grid)), separator_(std::move(decimalSeparator)) {
    makeControls(owner);
}

// Runs before the members are destroyed, so messages sent by DestroyWindow still find a whole
// object.
SweepDialog::~SweepDialog() {
    if (IsWindow(dialog_)) {  // else gone with its owner
        DestroyWindow(dialog_);
    }
}

// Sizes are scaled by the owner's DPI and the controls take the owner's font, which is borrowed
// and so not deleted here. Creation order is the tab order.
void SweepDialog::makeControls(HWND owner) {
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    dialog_ = makeDialogWindow(owner, kSweepClassName, &SweepDialog::procedure, std::string(window::kSweepTitle), kClient, this);
    const int dpi = dpiOf(owner);
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, kDesignDpi); };
    const HFONT ownerFont = reinterpret_cast<HFONT>(SendMessageW(owner, WM_GETFONT, 0, 0));
    const WPARAM font = reinterpret_cast<WPARAM>(ownerFont != nullptr ? ownerFont : GetStockObject(DEFAULT_GUI_FONT));
    // `place` holds left, top, width and height; its right and bottom are not edges.
    const auto make = [&](int id, const wchar_t* className, DWORD childStyle, DWORD childExtended, RECT place,
                          const std::string& text) {
        const HWND made = CreateWindowExW(childExtended, className, wide(text).c_str(),
                                          WS_CHILD | WS_VISIBLE | childStyle, scaled(place.left), scaled(place.top),
                                          scaled(place.right), scaled(place.bottom), dialog_,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(made, WM_SETFONT, font, FALSE);
        return made;
    };
    const window::SweepTexts first = window::firstSweepTexts(separator_);
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        // Box 2 sits at 12 + 28 * 2 = 68, with caption id 12 and box id 22.
        const int row = kMargin + kRowHeight * static_cast<int>(i);
        const int id = static_cast<int>(i);
        make(kFirstCaption + id, L"STATIC", SS_LEFT, 0, {kMargin, row + 3, kCaptionWidth, kBoxHeight},
             window::drawnWithMnemonic(window::kSweepBoxCaption[i]));
        boxes_[i] = make(kFirstBox + id, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE,
                         {kMargin + kCaptionWidth + 4, row, kBoxWidth, kBoxHeight}, first[i]);
    }
    // SS_NOPREFIX shows an '&' in a message as itself instead of underlining the next letter.
    make(kLblSweep, L"STATIC", SS_LEFT | SS_NOPREFIX, 0, {kMargin, kLineTop, kWidth, kLineHeight}, "");
    // Placed from the right edge leftwards: Close at 220, Stop at 136, Start at 52.
    const int closeLeft = kMargin + kWidth - kButton.cx;
    const int stopLeft = closeLeft - 8 - kButton.cx;
    make(kCmdStart, L"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0,
         {stopLeft - 8 - kButton.cx, kButtonTop, kButton.cx, kButton.cy}, window::drawnWithMnemonic(window::kSweepStart));
    // Disabled from the outset, to match running_ being false.
    EnableWindow(make(kCmdStop, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, {stopLeft, kButtonTop, kButton.cx, kButton.cy},
                      window::drawnWithMnemonic(window::kSweepStop)),
                 FALSE);
    make(kCmdClose, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, {closeLeft, kButtonTop, kButton.cx, kButton.cy},
         window::drawnWithMnemonic(window::kSweepClose));
}

void SweepDialog::open() {
    // Asked before ShowWindow, which would make it always false. When the dialog is already up, it
    // only comes to the front and the focus stays where the user left it.
    const bool first = !IsWindowVisible(dialog_);
    ShowWindow(dialog_, SW_SHOW);
    SetForegroundWindow(dialog_);
    if (first) {
        SetFocus(running_ ? GetDlgItem(dialog_, kCmdStop) : boxes_.front());
    }
}

void SweepDialog::startClicked() {
    if (running_) {
        return;  // Enter while it runs: the default button is off
    }
    window::SweepTexts typed;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        typed[i] = windowText(boxes_[i]);
    }
    // The grid is fetched at each Start, so a change made while the dialog was open counts. A
    // refused text puts its problem on the run's line and starts nothing.
    auto plan = window::readSweep(typed, grid_(), separator_);
    if (!plan) {
        showDialogLine(dialog_, kLblSweep, plan.problem);
        return;
    }
    start_(std::move(plan.value));
}

void SweepDialog::showSweep(std::string_view line, bool running) {
    running_ = running;
    showDialogLine(dialog_, kLblSweep, std::string(line));
    const HWND start = GetDlgItem(dialog_, kCmdStart);
    const HWND stop = GetDlgItem(dialog_, kCmdStop);
    const HWND next = running ? stop : start;
    // True only if the focus is on the button about to be disabled; a focus in one of the boxes is
    // left alone.
    const bool hadFocus = GetFocus() == (running ? start : stop);
    EnableWindow(next, TRUE);  // the one to press next, before the other goes, so the focus has a place
    if (hadFocus) {
        SetFocus(next);
    }
    EnableWindow(running ? start : stop, FALSE);
    for (const HWND box : boxes_) {
        // Read-only rather than disabled, so the values of the run can still be selected and
        // copied.
        SendMessageW(box, EM_SETREADONLY, running, 0);
    }
}

// Escape or the close box: first the run ends, then the dialog goes.
void SweepDialog::cancelled() {
    // Leaves the dialog up, so it takes a second Escape to hide it once the run has been reported
    // as ended.
    if (running_) {
        stop_();
        return;
    }
    ShowWindow(dialog_, SW_HIDE);
    SetForegroundWindow(GetWindow(dialog_, GW_OWNER));
}

LRESULT CALLBACK SweepDialog::procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    // Sent while CreateWindowExW is still running; lpCreateParams carries the `this` given to
    // makeDialogWindow.
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(dialog, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW*>(l)->lpCreateParams));
    }
    auto* self = reinterpret_cast<SweepDialog*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
    // Creation messages arrive before dialog_ is assigned, and handle() passes dialog_ on, so
    // until then they take the default path.
    if (self == nullptr || self->dialog_ == nullptr) {
        return DefWindowProcW(dialog, message, w, l);
    }
    return self->handle(message, w, l);
}

LRESULT SweepDialog::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(w) == kCmdStart) {
                startClicked();
            } else if (LOWORD(w) == kCmdStop && HIWORD(w) == BN_CLICKED) {
                stop_();
            } else if (LOWORD(w) == IDCANCEL) {
                cancelled();
            }
            return 0;
        // Answered here because DefWindowProcW would destroy the window, and the boxes' texts with
        // it.
        case WM_CLOSE:
            cancelled();
            return 0;
        // DefWindowProcW does not act on this message as a system dialog's procedure would, so the
        // focus is moved by hand.
        case WM_NEXTDLGCTL:
            moveDialogFocus(dialog_, w, l);
            return 0;
        // Read-only edit boxes send this too, so the boxes take the dialog's background during a
        // run. The system owns the brush; it must not be deleted.
        case WM_CTLCOLORSTATIC:
            SetBkColor(reinterpret_cast<HDC>(w), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        default:
            return DefWindowProcW(dialog_, message, w, l);
    }
}

}  // namespace winpanel
