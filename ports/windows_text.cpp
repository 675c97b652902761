#include "windows_text.hpp"

namespace saa1057 {

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

std::wstring wideText(std::string_view text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string utf8Text(std::wstring_view text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

std::vector<std::string> utf8Arguments(int count, wchar_t** arguments) {
    std::vector<std::string> out;
    for (int i = 1; i < count; ++i) {
        out.push_back(utf8Text(arguments[i]));
    }
    return out;
}

bool writeText(HANDLE handle, std::string_view text) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || text.empty()) {
        return true;  // no console, no pipe: nothing to lose
    }
    DWORD written = 0;
    if (isConsole(handle)) {
        const std::wstring characters = wideText(text);
        return WriteConsoleW(handle, characters.data(), static_cast<DWORD>(characters.size()), &written,
                             nullptr) != 0 &&
               written == characters.size();
    }
    return WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0 &&
           written == text.size();
}

}  // namespace saa1057
