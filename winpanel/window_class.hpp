#pragma once
// The program's window classes, registered one way: the arrow cursor, the program's icon.

#include <windows.h>

namespace winpanel {

void registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, int backgroundColour);

}  // namespace winpanel
