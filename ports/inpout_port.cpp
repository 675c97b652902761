#include "inpout_port.hpp"

#include "port_base.hpp"
#include "windows_text.hpp"

#include <windows.h>

#include <optional>

namespace saa1057 {
namespace {

std::wstring programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
           path.size()) {
        path.resize(path.size() * 2);
    }
    path.resize(length);
    return path.substr(0, path.find_last_of(L"\\/"));
}

std::wstring systemFolder() {
    wchar_t path[MAX_PATH];
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    return std::wstring(path, length);
}

std::wstring modulePath(HMODULE module) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    return std::wstring(path, length);
}

// The system's reason in its own language, any insert in it filled with the file's name.
std::string systemReason(DWORD error, std::string_view file) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = length != 0 ? withInsertsFilled(utf8Text(std::wstring_view(text, length)), file)
                                     : "system error";
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) {
        reason.pop_back();
    }
    return reason + ", error " + std::to_string(error);
}

// The first bytes of the file at `path`, where there is one: enough for its PE header.
std::optional<std::string> fileStart(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::string start(4096, '\0');
    DWORD got = 0;
    const bool read = ReadFile(file, start.data(), static_cast<DWORD>(start.size()), &got, nullptr) != 0;
    CloseHandle(file);
    start.resize(read ? got : 0);
    return start;
}

// Why the library could not be loaded, from what lies where it was looked for: a file of that
// name that is no library for this program is named with what it is; the other build's file
// beside the program is said to be the wrong one.
std::string whyNotLoaded(DWORD error) {
    const std::string name(kThisInpout.file);
    const std::wstring wideName = wideText(name);
    for (const std::wstring& folder : {programFolder(), systemFolder()}) {
        const std::wstring path = folder + L"\\" + wideName;
        if (const auto start = fileStart(path)) {
            if (std::string wrong = wrongLibrary(utf8Text(path), *start, kThisInpout); !wrong.empty()) {
                return wrong;
            }
        }
    }
    std::string message = name + " could not be loaded (" + systemReason(error, name) +
                          "). It was looked for in the program's folder, " + utf8Text(programFolder()) +
                          ", and in the system folder, " + utf8Text(systemFolder()) +
                          "; never in the current folder or on PATH. Get " + name +
                          " from the port-I/O library (" SAA1057_PORT_LIBRARY_SOURCE
                          "), put it next to the program and run the program once as administrator, "
                          "when the library installs its driver.";
    if (fileStart(programFolder() + L"\\" + wideText(kOtherInpout.file))) {
        message += " " + otherBuildBeside(kOtherInpout, kThisInpout);
    }
    return message;
}

}  // namespace

std::string InpoutPort::describe() const {
    return portName(base_) + " through " + std::string(kThisInpout.file);
}

void InpoutPort::Out32(std::int16_t registerAddress, std::int16_t value) {
    if (out32_ == nullptr) {
        load();
    }
    write(registerAddress, value);
}

void InpoutPort::frameBegins() {
    if (out32_ == nullptr) {
        load();
    } else {
        checkDriver();
    }
}

// The library takes the address as a signed 16-bit number; a card's base above 0x7FFF is
// passed with its bits unchanged.
void InpoutPort::write(std::int16_t registerAddress, std::int16_t value) {
    out32_(static_cast<short>(addressOn(base_, registerAddress)), value);
}

// Without its kernel driver the library's Out32 does nothing at all; the library says so where
// it can.
void InpoutPort::checkDriver() const {
    if (driverOpen_ != nullptr && !driverOpen_()) {
        throw PortError(path_ + ": the driver of the port-I/O library is not open, so nothing would "
                                "reach the port. Run the program once as administrator so that the "
                                "library can install its driver, or check that the system allows "
                                "the driver to load.");
    }
}

// Only the program's folder and the system folder: the current folder and PATH are places
// where anyone can leave a library of the same name.
void InpoutPort::load() {
    const std::string name(kThisInpout.file);
    HMODULE library = LoadLibraryExW(wideText(name).c_str(), nullptr,
                                     LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library == nullptr) {
        throw PortError(whyNotLoaded(GetLastError()));  // before any further call can overwrite it
    }
    path_ = utf8Text(modulePath(library));
    const FARPROC found = GetProcAddress(library, "Out32");
    if (found == nullptr) {
        FreeLibrary(library);
        throw PortError(path_ + " has no function Out32, so it is not the port-I/O library. "
                                "Replace it with " + name + " of the port-I/O library.");
    }
    driverOpen_ = reinterpret_cast<DriverOpenFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "IsInpOutDriverOpen")));
    try {
        checkDriver();
    } catch (const PortError&) {
        driverOpen_ = nullptr;
        FreeLibrary(library);
        throw;
    }
    out32_ = reinterpret_cast<Out32Function>(reinterpret_cast<void*>(found));
    // Whatever the port held before, the first frame must begin with a real edge of the enable
    // line: idle the bus first.
    write(kControlRegister, kControlIdle);
}

}  // namespace saa1057
