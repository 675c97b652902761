// Runs an operator script (window/operator_script.hpp) through the Windows face under Wine and
// prints the transcript: clicks and keys as input Windows takes from the mouse and keyboard
// (SendInput), a drag as the scroll bar's own notifications, each dialog closed once it is up.
//   winpanel_script_runner SCRIPT
// Exit status 0, or 2 when the script cannot be read or has a line that is no action.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "form1_window.hpp"
#include "operator_script.hpp"
#include "recording_port.hpp"
#include "tune_dialog.hpp"
#include "win_text.hpp"

namespace {

using window::Action;
using window::Control;
using winpanel::idOf;

void input(std::vector<INPUT> events) {
    SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT));
}

INPUT key(WORD virtualKey, bool up) {
    INPUT event{};
    event.type = INPUT_KEYBOARD;
    event.ki.wVk = virtualKey;
    event.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return event;
}

void pressKey(WORD virtualKey, WORD held = 0) {
    std::vector<INPUT> events;
    if (held != 0) events.push_back(key(held, false));
    events.push_back(key(virtualKey, false));
    events.push_back(key(virtualKey, true));
    if (held != 0) events.push_back(key(held, true));
    input(events);
}

void typeText(const std::string& text) {
    std::vector<INPUT> events;
    for (const wchar_t c : winpanel::wide(text)) {
        for (const bool up : {false, true}) {
            INPUT event{};
            event.type = INPUT_KEYBOARD;
            event.ki.wScan = c;
            event.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            events.push_back(event);
        }
    }
    input(events);
}

// A click at a point of the screen: press and release queued together, so that a scroll bar's
// own loop, which runs while it holds the mouse, sees both.
void clickAt(POINT at) {
    SetCursorPos(at.x, at.y);
    INPUT down{};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    INPUT up = down;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    input({down, up});
}

POINT centreOf(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

class Runner;
Runner* running = nullptr;

class Runner {
public:
    Runner() : port_(inner_), form_(GetModuleHandleW(nullptr), port_, std::string(window::kScriptFooter)) {}

    int run(const std::vector<Action>& actions) {
        form_.load();
        form_.show(SW_SHOWNORMAL);
        SetForegroundWindow(form_.handle());
        settle();
        std::string out = transcript_.start(step());
        for (const Action& action : actions) {
            refused_.clear();
            perform(action);
            settle();
            out += transcript_.after(action, step());
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    // Called by the timer while any loop runs: closes a message box, answers Tune to….
    void look() {
        for (HWND box = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); box != nullptr;
             box = FindWindowExW(nullptr, box, L"#32770", nullptr)) {
            if (IsWindowVisible(box)) {
                dialogs_.push_back(winpanel::windowText(GetDlgItem(box, 0xFFFF)));
                SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            }
        }
        const HWND tune = FindWindowW(winpanel::kTuneClassName, nullptr);
        if (tune == nullptr || !IsWindowVisible(tune)) {
            return;
        }
        if (tuning_ == nullptr) {  // answered and still up: it refused what was typed
            if (const std::string problem = winpanel::windowText(GetDlgItem(tune, winpanel::kLblProblem)); !problem.empty()) {
                refused_ = problem;
                SendMessageW(tune, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            }
            return;
        }
        const Action& action = *std::exchange(tuning_, nullptr);
        if (action.unit == window::TuneUnit::Ratio) {
            SendMessageW(GetDlgItem(tune, winpanel::kOptRatio), BM_CLICK, 0, 0);
        }
        const HWND typed = GetDlgItem(tune, winpanel::kTxtTune);
        SetFocus(typed);
        SendMessageW(typed, EM_SETSEL, 0, -1);
        SendMessageW(typed, WM_CLEAR, 0, 0);
        typeText(action.text);
        pressKey(VK_RETURN);
    }

private:
    HWND control(Control which) const { return GetDlgItem(form_.handle(), idOf(which)); }

    void perform(const Action& action) {
        switch (action.verb) {
            case window::Verb::Click:  // the button's click, as the Qt runner gives it: the focus stays
                SendMessageW(form_.handle(), WM_COMMAND, MAKEWPARAM(idOf(action.control), BN_CLICKED),
                             reinterpret_cast<LPARAM>(control(action.control)));
                break;
            case window::Verb::Select:
                select(action);
                break;
            case window::Verb::Arrow:
            case window::Verb::Page:
                clickAt(partOf(action));
                break;
            case window::Verb::Drag: {
                const HWND bar = control(action.control);
                const UINT message = window::describe(action.control).kind == window::Kind::HorizontalScrollBar
                                         ? WM_HSCROLL
                                         : WM_VSCROLL;
                for (const int code : {SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}) {
                    SendMessageW(form_.handle(), message, MAKEWPARAM(code, code == SB_ENDSCROLL ? 0 : action.number),
                                 reinterpret_cast<LPARAM>(bar));
                }
                break;
            }
            case window::Verb::Key: {
                SetFocus(control(action.control));
                static constexpr WORD kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
                pressKey(kKeys[static_cast<std::size_t>(action.key)]);
                break;
            }
            case window::Verb::Tune:
                SetForegroundWindow(form_.handle());
                tuning_ = &action;
                pressKey('G', VK_CONTROL);
                break;
            case window::Verb::Type: {
                const HWND box = control(action.control);
                SetFocus(box);
                SendMessageW(box, EM_SETSEL, 0, -1);
                typeText(action.text);
                break;
            }
            case window::Verb::Enter:
            case window::Verb::Escape:
            case window::Verb::Leave: {
                static constexpr WORD kKeysOf[] = {VK_RETURN, VK_ESCAPE, VK_TAB};
                SetFocus(control(action.control));
                pressKey(kKeysOf[static_cast<int>(action.verb) - static_cast<int>(window::Verb::Enter)]);
                break;
            }
            case window::Verb::PortFails:
            case window::Verb::PortWorks:
                port_.setFailing(action.verb == window::Verb::PortFails);
                break;
        }
    }

    // Windows tells no change of a list made by the program, so clearing one tells it as a
    // click would.
    void select(const Action& action) {
        const HWND list = control(action.control);
        if (action.number < 0) {
            SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            SendMessageW(form_.handle(), WM_COMMAND, MAKEWPARAM(idOf(action.control), LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(list));
            return;
        }
        SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(action.number), 0);
        clickAt(centreOf(list));
    }

    // An arrow, or the trough between the thumb and that arrow.
    POINT partOf(const Action& action) const {
        const HWND bar = control(action.control);
        RECT rect;
        GetWindowRect(bar, &rect);
        const bool across = window::describe(action.control).kind == window::Kind::HorizontalScrollBar;
        const bool more = action.direction == window::Direction::Right || action.direction == window::Direction::Down;
        const int start = across ? rect.left : rect.top;
        const int length = across ? rect.right - rect.left : rect.bottom - rect.top;
        const int arrow = GetSystemMetrics(across ? SM_CXHSCROLL : SM_CYVSCROLL);
        const int thumb = GetSystemMetrics(across ? SM_CXHTHUMB : SM_CYVTHUMB);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_POS;
        GetScrollInfo(bar, SB_CTL, &info);
        const int thumbStart = arrow + MulDiv(info.nPos - info.nMin, length - 2 * arrow - thumb, info.nMax - info.nMin);
        int at = 0;
        if (action.verb == window::Verb::Arrow) {
            at = more ? length - arrow / 2 : arrow / 2;
        } else {
            at = more ? (thumbStart + thumb + length - arrow) / 2 : (arrow + thumbStart) / 2;
        }
        const int across_mid = across ? (rect.top + rect.bottom) / 2 : (rect.left + rect.right) / 2;
        return across ? POINT{start + at, across_mid} : POINT{across_mid, start + at};
    }

    // Until every queued input and message is handled and any dialog is closed.
    void settle() {
        for (int round = 0; round < 12; ++round) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (!form_.handled(message)) {
                    TranslateMessage(&message);
                    DispatchMessageW(&message);
                }
            }
            Sleep(10);
        }
    }

    // A button's caption as it reads, as a screen reader has it: its Alt letter's "&" dropped.
    static std::string withoutMnemonic(const std::string& text) {
        std::string caption;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '&' && i + 1 < text.size()) {
                ++i;
            }
            caption += text[i];
        }
        return caption;
    }

    std::string shownText(const window::ControlDescription& description) const {
        if (description.control == Control::Form1) return winpanel::windowText(form_.handle());
        const HWND made = control(description.control);
        switch (description.kind) {
            case window::Kind::HorizontalScrollBar:
            case window::Kind::VerticalScrollBar:
                return std::to_string(GetScrollPos(made, SB_CTL));
            case window::Kind::ListBox:
                return std::to_string(static_cast<int>(SendMessageW(made, LB_GETCURSEL, 0, 0)));
            case window::Kind::PushButton:
                return withoutMnemonic(winpanel::windowText(made));
            default:
                return winpanel::windowText(made);
        }
    }

    window::Step step() {
        window::Step step{port_.takeWrites(), {}, std::exchange(dialogs_, {}), refused_};
        for (const window::ControlDescription& description : window::kControls) {
            step.shown[static_cast<std::size_t>(description.control)] = shownText(description);
        }
        return step;
    }

    saa1057::RecordingPort inner_;
    window::ScriptedPort port_;
    winpanel::Form1Window form_;
    window::Transcript transcript_;
    std::vector<std::string> dialogs_;
    std::string refused_;
    const Action* tuning_ = nullptr;  // until the Tune to… dialog is up and answered
};

void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (running != nullptr) {
        running->look();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: winpanel_script_runner SCRIPT\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::stringstream script;
    script << file.rdbuf();
    if (!file) {
        std::fprintf(stderr, "winpanel_script_runner: cannot read %s\n", argv[1]);
        return 2;
    }
    try {
        const std::vector<Action> actions = window::readScript(script.str());
        Runner runner;
        running = &runner;
        SetTimer(nullptr, 0, 5, onTimer);  // a thread timer: it fires inside every modal loop too
        return runner.run(actions);
    } catch (const window::ScriptError& error) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
        return 2;
    }
}
