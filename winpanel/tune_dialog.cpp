/*
 * Asks for one tuning value in a modal dialog with a message loop of its own. The loop runs until
 * `done` is set in an Asked that lives on askTuning's stack and is reached through the window's
 * user data. OK passes the text to the caller's callback, and the dialog stays open for as long as
 * that returns a problem; Cancel, Escape and the close box end it without calling the callback.
 * The window procedure never destroys the dialog: askTuning does, after enabling the owner again.
 */
#include "tune_dialog.hpp"

#include <array>

#include "dpi.hpp"
#include "spoken.hpp"
#include "win_text.hpp"
#include "window_class.hpp"

namespace winpanel {
namespace {


// `place` is left, top, width and height: the edit box {12, 36, 276, 22} ends at 288, which leaves
// a 12-pixel margin in a client area 300 wide.
struct Child {
    int id;
    const wchar_t* className;
    DWORD style;
    DWORD extendedStyle;
    RECT place;  // 96-DPI pixels
};

// The dialog's controls, in the tab key's order.
constexpr std::array kChildren{
    Child{kOptMHz, L"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, {12, 10, 80, 20}},
    Child{kOptRatio, L"BUTTON", BS_AUTORADIOBUTTON, 0, {92, 10, 90, 20}},
    Child{kTxtTune, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE, {12, 36, 276, 22}},
    Child{kLblProblem, L"STATIC", SS_LEFT | SS_NOPREFIX, 0, {12, 64, 276, 56}},
    Child{IDOK, L"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, {128, 126, 76, 24}},
    Child{IDCANCEL, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, {212, 126, 76, 24}},
};
constexpr SIZE kClient{300, 160};

// Shared by the loop and the window procedure. `tune` is a reference to the caller's function,
// good only while askTuning runs.
struct Asked {
    window::TuneUnit unit;
    saa1057::Grid grid;
    std::string separator;
    const Tune& tune;
    bool done = false;
};

// The callback both checks and applies the text; an empty string from it means success. After a
// problem the whole text is selected, so that typing replaces it.
void accept(HWND dialog, Asked& asked) {
    const window::TuneUnit unit = IsDlgButtonChecked(dialog, kOptMHz) == BST_CHECKED ? window::TuneUnit::MHz
                                                                                    : window::TuneUnit::Ratio;
    const HWND typed = GetDlgItem(dialog, kTxtTune);
    if (const std::string problem = asked.tune(unit, windowText(typed)); !problem.empty()) {
        showDialogLine(dialog, kLblProblem, problem);
        SendMessageW(typed, EM_SETSEL, 0, -1);
        SetFocus(typed);
        return;
    }
    // Only marks the end; the loop sees it once this message has been handled.
    asked.done = true;
}

LRESULT CALLBACK procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(dialog, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW*>(l)->lpCreateParams));
    }
    // Null until WM_NCCREATE has stored it. Messages that come earlier fall to the default case,
    // which doesn't use it.
    auto* asked = reinterpret_cast<Asked*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(w) == IDOK) {
                accept(dialog, *asked);
            } else if (LOWORD(w) == IDCANCEL) {
                asked->done = true;
            } else if ((LOWORD(w) == kOptMHz || LOWORD(w) == kOptRatio) && HIWORD(w) == BN_CLICKED) {
                SetDlgItemTextW(dialog, kLblProblem, L"");
            }
            return 0;
        // Not passed on, since DefWindowProcW would destroy the dialog while the owner is still
        // disabled.
        case WM_CLOSE:
            asked->done = true;
            return 0;
        // Radio buttons ask for their background with this message as well as the static label.
        case WM_CTLCOLORSTATIC:
            SetBkColor(reinterpret_cast<HDC>(w), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        default:
            return DefWindowProcW(dialog, message, w, l);
    }
}

// Returns the dialog filled in but not yet shown. Position and size use the owner's DPI, and the
// stock GUI font serves when the owner reports none.
HWND makeDialog(HWND owner, Asked& asked, std::int32_t currentRatio) {
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    const HWND dialog = makeDialogWindow(owner, kTuneClassName, procedure, std::string(window::kTuneTitle), kClient, &asked);
    const int dpi = dpiOf(owner);
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, kDesignDpi); };
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(owner, WM_GETFONT, 0, 0));
    for (const Child& child : kChildren) {
        const HWND made = CreateWindowExW(
            child.extendedStyle, child.className, nullptr, WS_CHILD | WS_VISIBLE | child.style, scaled(child.place.left),
            scaled(child.place.top), scaled(child.place.right), scaled(child.place.bottom), dialog,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(child.id)), instance, nullptr);
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }
    SetDlgItemTextW(dialog, kOptMHz, wide(window::drawnWithMnemonic(window::kTuneUnitCaption[0])).c_str());
    SetDlgItemTextW(dialog, kOptRatio, wide(window::drawnWithMnemonic(window::kTuneUnitCaption[1])).c_str());
    SetDlgItemTextW(dialog, IDOK, L"OK");
    SetDlgItemTextW(dialog, IDCANCEL, L"Cancel");
    // Also clears the other button of the range, so exactly one unit is checked when accept()
    // reads them.
    CheckRadioButton(dialog, kOptMHz, kOptRatio, asked.unit == window::TuneUnit::MHz ? kOptMHz : kOptRatio);
    const HWND typed = GetDlgItem(dialog, kTxtTune);
    // Offers the current tuning in the unit asked for, selected so that the first key typed
    // replaces it.
    SetWindowTextW(typed, wide(window::presentTuning(asked.unit, currentRatio, asked.grid, asked.separator)).c_str());
    SendMessageW(typed, EM_SETSEL, 0, -1);
    return dialog;
}

}  // namespace

void askTuning(HWND owner, window::TuneUnit unit, std::int32_t currentRatio, const saa1057::Grid& grid,
               const std::string& decimalSeparator, const Tune& tune) {
    Asked asked{unit, grid, decimalSeparator, tune};
    const HWND dialog = makeDialog(owner, asked, currentRatio);
    // Makes the dialog modal: the owner takes no mouse or keyboard input until it is enabled
    // again.
    EnableWindow(owner, FALSE);
    ShowWindow(dialog, SW_SHOW);
    SetFocus(GetDlgItem(dialog, kTxtTune));
    MSG message;
    // A null window handle fetches messages for all of the thread's windows, so the disabled owner
    // still repaints and gets its timers. `done` is tested first; otherwise the loop would wait
    // for one more message after the answer.
    while (!asked.done && GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Handles Tab and the arrow keys, and turns Enter and Escape into the IDOK and IDCANCEL
        // commands.
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // This loop has taken the quit message meant for the outer one, so it is posted again with the
    // same exit code.
    if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
    }
    // Before DestroyWindow: Windows can't activate a disabled owner and would bring another
    // program's window forward instead.
    EnableWindow(owner, TRUE);
    DestroyWindow(dialog);
    SetActiveWindow(owner);
}

}  // namespace winpanel
