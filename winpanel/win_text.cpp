#include "win_text.hpp"

#include <shellapi.h>

namespace winpanel {
namespace {

constexpr const wchar_t* kBoxTitle = L"SAA1057 panel";

void writeTo(DWORD stream, const std::string& text) {
    const HANDLE handle = GetStdHandle(stream);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return;  // no console, no pipe: the box alone tells it
    }
    DWORD written = 0;
    WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

std::wstring wide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

std::string windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return utf8(text);
}

std::vector<std::string> commandLineArguments() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(utf8(words[i]));
    }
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
