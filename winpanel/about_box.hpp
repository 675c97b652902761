#pragma once
// The About box of the window's system menu: the program's version and licence, and the port:
// which port-I/O library was found, where, and whether its driver is open.

#include <windows.h>

#include <string>

namespace winpanel {

// The system menu's item that opens it (a system command's low four bits are Windows' own).
inline constexpr UINT kAboutCommand = 0x0010;

// Adds "About SAA1057 panel…" to the system menu of `window`.
void offerAbout(HWND window);

// The box's text, for the port named `port`.
std::string aboutText(const std::string& port);

void showAbout(HWND owner, const std::string& port);

}  // namespace winpanel
