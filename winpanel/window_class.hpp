#pragma once
// The program's window classes, registered one way: the arrow cursor, the program's icon.

#include <windows.h>

#include <string>

namespace winpanel {

void registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, int backgroundColour);

// Where a window of `size` (its frame included) goes beside `owner`, on the owner's monitor's
// area for windows (window/placement.hpp): never over the slider and the displays.
POINT besideOwner(HWND owner, SIZE size);

// A dialog's top window beside `owner`, its class registered: a caption and a close box, a
// client area of `client` 96-DPI pixels at the owner's DPI; `self` is the creation's parameter.
HWND makeDialogWindow(HWND owner, const wchar_t* className, WNDPROC procedure, const std::string& title, SIZE client,
                      void* self);

// Shows `text` in the dialog's label `line` (wrapped at words, no "&" taken), first growing the
// label where the text, measured in its font at the dialog's DPI, is not whole in it: taller, and
// wider where one word is wider than the line. The buttons below it (right-aligned) move with its
// bottom right corner, and the dialog grows by as much. It never shrinks, so that a dialog that has
// shown its longest line holds still.
void showDialogLine(HWND dialog, int line, const std::string& text);

// WM_NEXTDLGCTL, which IsDialogMessage sends to move the focus (Alt and a caption's letter: to the
// caption, then on to the control after it) and only the system's dialog class answers: the
// focus to `w` where `l` says so, else to the next (`w` 0) or previous tab stop; a box gets its
// text selected, as in a dialog.
void moveDialogFocus(HWND dialog, WPARAM w, LPARAM l);

}  // namespace winpanel
