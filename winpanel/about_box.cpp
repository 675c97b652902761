#include "about_box.hpp"

#include "inpout_port.hpp"
#include "saa1057_version.hpp"
#include "win_text.hpp"
#include "windows_text.hpp"

namespace winpanel {
namespace {

constexpr const wchar_t* kAboutTitle = L"About SAA1057 panel";

std::wstring modulePath(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()))) == path.size()) {
        path.resize(path.size() * 2);
    }
    path.resize(length);
    return path;
}

// The library as this program has it loaded: it is loaded at the first frame, from the
// program's folder or System32 only.
std::string libraryLine() {
    const std::string name(saa1057::kThisInpout.file);
    const HMODULE library = GetModuleHandleW(wide(name).c_str());
    if (library == nullptr) {
        return "Port-I/O library: " + name + " is not loaded.";
    }
    using DriverOpen = int(__stdcall*)();
    const auto driverOpen =
        reinterpret_cast<DriverOpen>(reinterpret_cast<void*>(GetProcAddress(library, "IsInpOutDriverOpen")));
    const std::string driver = driverOpen == nullptr ? "it does not tell whether its driver is open"
                               : driverOpen() != 0   ? "its driver is open"
                                                     : "its driver is not open";
    return "Port-I/O library: " + utf8(modulePath(library)) + "; " + driver + ".";
}

}  // namespace

void offerAbout(HWND window) {
    const HMENU menu = GetSystemMenu(window, FALSE);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kAboutCommand, L"About SAA1057 &panel\u2026");
}

std::string aboutText(const std::string& port) {
    return std::string("saa1057-panel ") + saa1057::kVersion + "\n" + saa1057::kVersionNotice + "\nPort: " + port +
           "\n" + libraryLine();
}

void showAbout(HWND owner, const std::string& port) {
    MessageBoxW(owner, wide(aboutText(port)).c_str(), kAboutTitle, MB_OK | MB_ICONINFORMATION);
}

}  // namespace winpanel
