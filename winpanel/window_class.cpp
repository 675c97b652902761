/*
 * Creates an owned dialog window and adapts it while it is open. makeDialogWindow registers the
 * class, scales the client area to the owner's DPI, adds the frame and only then asks besideOwner
 * for a position, since placement needs the outer size. Once the dialog has its controls,
 * showDialogLine makes room for messages and moveDialogFocus handles keyboard moves. Sizes are
 * read back from the live windows on each call, so growth accumulates without any stored state.
 */
#include "window_class.hpp"

#include <algorithm>

#include "dpi.hpp"
#include "placement.hpp"
#include "win_text.hpp"

namespace winpanel {

namespace {

// The program's icon at a size Windows draws it, read from the resource at that size; shared, so
// read once for every class.
HICON iconAt(HINSTANCE instance, int width, int height) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(width),
                                         GetSystemMetrics(height), LR_SHARED));
}

}  // namespace

// With no small icon, each registration would make one, reading the resource again.
void registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, int backgroundColour) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = iconAt(instance, SM_CXICON, SM_CYICON);
    windowClass.hIconSm = iconAt(instance, SM_CXSMICON, SM_CYSMICON);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour stands in for a brush as its index plus one, so that index 0 is not taken
    // for a null brush: COLOR_BTNFACE, 15, is passed as 16.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(backgroundColour + 1));
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

POINT besideOwner(HWND owner, SIZE size) {
    RECT panel;
    GetWindowRect(owner, &panel);
    MONITORINFO screen{};
    screen.cbSize = sizeof screen;
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &screen);
    const RECT& work = screen.rcWork;
    const window::ScreenPoint place =
        window::placeBeside({panel.left, panel.top, panel.right - panel.left, panel.bottom - panel.top}, size.cx,
                            size.cy, {work.left, work.top, work.right - work.left, work.bottom - work.top});
    return {place.x, place.y};
}

HWND makeDialogWindow(HWND owner, const wchar_t* className, WNDPROC procedure, const std::string& title, SIZE client,
                      void* self) {
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    registerWindowClass(instance, className, procedure, COLOR_BTNFACE);
    const int dpi = dpiOf(owner);
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, kDesignDpi); };
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    constexpr DWORD extendedStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    const SIZE outer = outerSizeFor({scaled(client.cx), scaled(client.cy)}, style, extendedStyle, dpi);
    const POINT at = besideOwner(owner, outer);
    // The style lacks WS_VISIBLE, so the dialog stays hidden until it is shown, and controls can
    // be added first.
    return CreateWindowExW(extendedStyle, className, wide(title).c_str(), style, at.x, at.y, outer.cx, outer.cy, owner,
                           nullptr, instance, self);
}

namespace {

RECT placeIn(HWND dialog, HWND control) {
    RECT place;
    GetWindowRect(control, &place);
    // Passing both corners in one call converts the rectangle from screen to the dialog's client
    // coordinates, which SetWindowPos expects for a child.
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

void grow(HWND window, SIZE by) {
    RECT rect;
    GetWindowRect(window, &rect);
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left + by.cx, rect.bottom - rect.top + by.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void showDialogLine(HWND dialog, int line, const std::string& text) {
    const HWND label = GetDlgItem(dialog, line);
    const std::wstring shown = wide(text);
    RECT room;
    GetClientRect(label, &room);
    // Width is settled first because the wrapped height depends on it. A 200 by 16 label whose
    // text needs 230 by 32 gives `by` = {30, 16}; text that fits gives {0, 0} and moves nothing.
    const LONG width = std::max(room.right, drawnSize(label, shown, room.right).cx);
    const SIZE by{width - room.right, std::max(0L, drawnSize(label, shown, width).cy - room.bottom)};
    if (by.cx > 0 || by.cy > 0) {
        // Taken before anything moves. The label's own top lies above this edge, so the loop skips
        // it, along with controls above or beside it.
        const LONG bottom = placeIn(dialog, label).bottom;
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            if (const RECT place = placeIn(dialog, child); place.top >= bottom) {
                SetWindowPos(child, nullptr, place.left + by.cx, place.top + by.cy, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
        grow(label, by);
        grow(dialog, by);
    }
    SetWindowTextW(label, shown.c_str());
}

void moveDialogFocus(HWND dialog, WPARAM w, LPARAM l) {
    const HWND next = LOWORD(l) != 0 ? reinterpret_cast<HWND>(w) : GetNextDlgTabItem(dialog, GetFocus(), w != 0);
    if (next == nullptr) {
        return;
    }
    SetFocus(next);
    // EM_SETSEL goes only to controls reporting that they understand it, so buttons are left
    // alone; 0 to -1 spans the whole text.
    if ((SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
        SendMessageW(next, EM_SETSEL, 0, -1);
    }
}

}  // namespace winpanel
