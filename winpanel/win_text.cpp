#include "win_text.hpp"

#include <shellapi.h>

#include "windows_text.hpp"

namespace winpanel {
namespace {

constexpr const wchar_t* kBoxTitle = L"SAA1057 panel";

void writeTo(DWORD stream, const std::string& text) {
    saa1057::writeText(GetStdHandle(stream), text);  // no console, no pipe: the box alone tells it
}

}  // namespace

std::wstring wide(const std::string& text) {
    return saa1057::wideText(text);
}

std::string utf8(const std::wstring& text) {
    return saa1057::utf8Text(text);
}

std::string windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return utf8(text);
}

std::vector<std::string> commandLineArguments() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments = saa1057::utf8Arguments(count, words);
    LocalFree(words);
    return arguments;
}

void tellOperator(const std::string& text, Tone tone, HWND owner) {
    std::string line = tone == Tone::error ? "saa1057-panel: " + text : text;
    if (!line.ends_with('\n')) {
        line += '\n';
    }
    writeTo(tone == Tone::error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE, line);
    MessageBoxW(owner, wide(text).c_str(), kBoxTitle,
                MB_OK | (tone == Tone::error ? MB_ICONERROR : MB_ICONINFORMATION) | (owner ? 0 : MB_SETFOREGROUND));
}

}  // namespace winpanel
