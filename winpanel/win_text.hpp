#pragma once
// Text between the program's UTF-8 and Windows' UTF-16, the room it takes in a control, and the
// one way the program tells the operator something: a message box, and the same text on a
// standard stream where one is attached (a GUI program started from a console or a script).

#include <windows.h>

#include <string>
#include <vector>

namespace winpanel {

std::wstring wide(const std::string& text);
std::string utf8(const std::wstring& text);

// A window's text, in UTF-8.
std::string windowText(HWND window);

// The size `text` takes drawn in `control`'s font: wrapped at words within `width` (wider where one
// word is), or on one line where `width` is 0.
SIZE drawnSize(HWND control, const std::wstring& text, int width = 0);

// The program's arguments after its name, in UTF-8.
std::vector<std::string> commandLineArguments();

enum class Tone { information, error };
// Standard output for information, standard error (after "saa1057-panel: ") for an error; then
// the message box, owned by `owner` (none before the window exists).
void tellOperator(const std::string& text, Tone tone, HWND owner = nullptr);

}  // namespace winpanel
