// Whether every text of the Windows window is whole within its control at the DPI Windows says:
// each label, button, group box, text box and list item measured with its own font, after the
// load and in each state of the three toggles. Prints one line for each text that is cut.
//   winpanel_text_fit     exit status 0 when every text fits, 1 when one is cut
#include <windows.h>

#include <cstdio>
#include <string>

#include "description.hpp"
#include "form1_window.hpp"
#include "recording_port.hpp"
#include "win_text.hpp"

namespace {

using window::Control;
using window::Kind;

SIZE extentOf(HWND control, const std::wstring& text, UINT format, int width) {
    HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT needed{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, format | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return {needed.right, needed.bottom};
}

int cut = 0;
int dpi = 96;
void check(const char* state, const window::ControlDescription& description, const std::wstring& text, SIZE needed,
           SIZE room) {
    if (needed.cx > room.cx || needed.cy > room.cy) {
        std::printf("cut at %d DPI %s %s \"%s\": needs %ldx%ld, has %ldx%ld\n", dpi, state,
                    std::string(description.name).c_str(),
                    winpanel::utf8(text).c_str(), needed.cx, needed.cy, room.cx, room.cy);
        ++cut;
    }
}

// The room a control's text has, as Win32's controls draw it: a button's edges, a group box's
// caption between its corners, a text box's margins.
void checkControl(const char* state, HWND form, const window::ControlDescription& description) {
    const HWND control = GetDlgItem(form, winpanel::idOf(description.control));
    RECT client;
    GetClientRect(control, &client);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    const std::wstring text = winpanel::wide(winpanel::windowText(control));
    switch (description.kind) {
        case Kind::Label: {
            const UINT lines = description.traits.wraps ? DT_WORDBREAK : DT_SINGLELINE;
            check(state, description, text, extentOf(control, text, lines | DT_NOPREFIX, client.right),
                  {client.right, client.bottom});
            break;
        }
        case Kind::PushButton:  // within the button's raised edge
            check(state, description, text, extentOf(control, text, DT_SINGLELINE | DT_NOPREFIX, 0),
                  {client.right - 2 * edge, client.bottom - 2 * edge});
            break;
        case Kind::Frame: {
            const SIZE caption = extentOf(control, text, DT_SINGLELINE | DT_NOPREFIX, 0);
            check(state, description, text, caption, {client.right - 4 * edge, client.bottom});
            break;
        }
        case Kind::TextBox: {
            const LRESULT margins = SendMessageW(control, EM_GETMARGINS, 0, 0);
            RECT format;
            SendMessageW(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
            const SIZE needed = extentOf(control, text.empty() ? L"0" : text, DT_SINGLELINE | DT_NOPREFIX, 0);
            check(state, description, text, needed,
                  {client.right - LOWORD(margins) - HIWORD(margins), client.bottom});
            break;
        }
        case Kind::ListBox: {
            const LRESULT count = SendMessageW(control, LB_GETCOUNT, 0, 0);
            const LRESULT itemHeight = SendMessageW(control, LB_GETITEMHEIGHT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                std::wstring item(static_cast<std::size_t>(SendMessageW(control, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
                item.resize(static_cast<std::size_t>(
                    SendMessageW(control, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
                check(state, description, item, extentOf(control, item, DT_SINGLELINE | DT_NOPREFIX, 0),
                      {client.right - 1, static_cast<LONG>(itemHeight)});  // an item's text starts 1 px in
            }
            break;
        }
        default:
            break;
    }
}

void checkAll(const char* state, HWND form) {
    for (const window::ControlDescription& description : window::kControls) {
        if (description.control != Control::Form1) {
            checkControl(state, form, description);
        }
    }
}

}  // namespace

int main() {
    HDC screen = GetDC(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    saa1057::RecordingPort port;
    winpanel::Form1Window form(GetModuleHandleW(nullptr), port, "LPT1 through inpoutx64.dll");
    form.load();
    form.show(SW_SHOWNORMAL);
    const HWND window = form.handle();
    checkAll("at start", window);
    for (const Control toggle : {Control::cmdREFH, Control::cmdSLA, Control::cmdBRM}) {
        SendMessageW(GetDlgItem(window, winpanel::idOf(toggle)), BM_CLICK, 0, 0);
        const std::string state = "after " + std::string(window::describe(toggle).name);
        checkAll(state.c_str(), window);
    }
    std::printf("%d DPI: %s\n", dpi, cut == 0 ? "every text fits" : "texts cut");
    return cut == 0 ? 0 : 1;
}
