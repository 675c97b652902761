#pragma once
// The screen's dots per inch for a window, and twips and 96-DPI pixels scaled to it. The calls of
// newer Windows (per-monitor DPI) are looked up at run time, so that the program still starts on
// the older systems that benches keep.

#include <windows.h>

namespace winpanel {

inline constexpr int kDesignDpi = 96;
inline constexpr int kTwipsPerInch = 1440;

int dpiOf(HWND window);  // the system's DPI for no window, or where Windows has no per-window DPI
int twipsToPixels(int twips, int dpi);
// The outer size of a window of style `style` whose client area is `client` at `dpi`.
SIZE outerSizeFor(SIZE client, DWORD style, DWORD extendedStyle, int dpi);
// The dialogs' face (DEFAULT_GUI_FONT) at `dpi`; the caller deletes it.
HFONT guiFontAt(int dpi);

}  // namespace winpanel
