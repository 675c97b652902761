#include "window_class.hpp"

#include "dpi.hpp"
#include "win_text.hpp"

namespace winpanel {

void registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, int backgroundColour) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(backgroundColour + 1));
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

HWND makeDialogWindow(HWND owner, const wchar_t* className, WNDPROC procedure, const std::string& title, SIZE client,
                      DialogPlace place, void* self) {
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    registerWindowClass(instance, className, procedure, COLOR_BTNFACE);
    const int dpi = dpiOf(owner);
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, kDesignDpi); };
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    constexpr DWORD extendedStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    const SIZE outer = outerSizeFor({scaled(client.cx), scaled(client.cy)}, style, extendedStyle, dpi);
    RECT ownerRect;
    GetWindowRect(owner, &ownerRect);
    return CreateWindowExW(extendedStyle, className, wide(title).c_str(), style,
                           (place.besideOwner ? ownerRect.right : ownerRect.left) + scaled(place.offset.x),
                           ownerRect.top + scaled(place.offset.y), outer.cx, outer.cy, owner, nullptr, instance, self);
}

}  // namespace winpanel
