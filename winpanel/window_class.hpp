#pragma once
// The program's window classes, registered one way: the arrow cursor, the program's icon.

#include <windows.h>

#include <string>

namespace winpanel {

void registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, int backgroundColour);

// Where a dialog opens, in 96-DPI pixels: from the owner's top left, or from its top right.
struct DialogPlace {
    bool besideOwner;
    POINT offset;
};
// A dialog's top window over `owner`, its class registered: a caption and a close box, a client
// area of `client` 96-DPI pixels at the owner's DPI; `self` is the creation's parameter.
HWND makeDialogWindow(HWND owner, const wchar_t* className, WNDPROC procedure, const std::string& title, SIZE client,
                      DialogPlace place, void* self);

}  // namespace winpanel
