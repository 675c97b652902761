#pragma once
// Windows: the programs' text is UTF-8; Windows' names and consoles are UTF-16. Text goes to a
// console as the console shows it (WriteConsoleW) and to a file or a pipe as UTF-8 bytes.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace saa1057 {

std::wstring wideText(std::string_view text);
std::string utf8Text(std::wstring_view text);

// The arguments after the program's name, in UTF-8, from the wide command line.
std::vector<std::string> utf8Arguments(int count, wchar_t** arguments);

bool isConsole(HANDLE handle);

// Writes `text` to `handle`: as characters where it is a console, as its bytes otherwise.
// False where it did not all go out; nothing at all where there is no such handle.
bool writeText(HANDLE handle, std::string_view text);

// Standard output and standard error of the C++ streams, where they are a console, written
// through writeText, so that a name in any script shows as it is (windows_console.cpp).
void writeStandardStreamsAsTheConsoleShows();

}  // namespace saa1057
