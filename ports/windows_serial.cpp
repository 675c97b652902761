// The real system calls behind SerialPort on Windows: a COM port through CreateFileW,
// SetCommState and EscapeCommFunction.

#include <windows.h>
// after windows.h, which it needs
#include <setupapi.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>

#include "com_port_name.hpp"
#include "serial_port.hpp"
#include "windows_text.hpp"

namespace saa1057 {

namespace {

// The Windows errors a COM port's open and writes meet, as the errno the port's advice is
// written for; any other is a port that does not answer.
struct ErrorMapping {
    DWORD windows;
    int error;
};

constexpr ErrorMapping kErrors[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},      {ERROR_PATH_NOT_FOUND, ENOENT}, {ERROR_ACCESS_DENIED, EBUSY},
    {ERROR_SHARING_VIOLATION, EBUSY},    {ERROR_INVALID_HANDLE, ENODEV}, {ERROR_DEVICE_NOT_CONNECTED, ENODEV},
    {ERROR_INVALID_PARAMETER, EINVAL},   {ERROR_NOT_SUPPORTED, ENOTTY},  {ERROR_INVALID_FUNCTION, ENOTTY},
};

int lastError() {
    const DWORD code = GetLastError();
    for (const ErrorMapping& mapping : kErrors) {
        if (mapping.windows == code) {
            return mapping.error;
        }
    }
    return EIO;
}

int unlessFailed(BOOL done) {
    return done ? 0 : lastError();
}

// Windows gives handles 32 significant bits on 64-bit systems too, so one fits the seam's int.
int descriptorOf(HANDLE handle) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
}

struct ModemEscape {
    SerialOutput output;
    DWORD set, clear;
};

constexpr ModemEscape kModemEscapes[] = {
    {SerialOutput::Dtr, SETDTR, CLRDTR},
    {SerialOutput::Rts, SETRTS, CLRRTS},
};

// GUID_DEVINTERFACE_COMPORT, whose header (ntddser.h) is a driver's and does not build here.
constexpr GUID kComPortInterface{0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};

// The device-setup calls the list of COM ports reads, from setupapi loaded when a list is first
// made: a program that lists no port never loads it (nor what it loads in turn), which under
// Wine is a good part of a window's start. Null where the system has no such library.
struct DeviceSetup {
    decltype(&SetupDiGetClassDevsW) getClassDevs;
    decltype(&SetupDiEnumDeviceInfo) enumDeviceInfo;
    decltype(&SetupDiOpenDevRegKey) openDevRegKey;
    decltype(&SetupDiGetDeviceRegistryPropertyW) getDeviceRegistryProperty;
    decltype(&SetupDiDestroyDeviceInfoList) destroyDeviceInfoList;
};

template <typename Function>
void find(HMODULE library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

const DeviceSetup* deviceSetup() {
    static const std::optional<DeviceSetup> setup = []() -> std::optional<DeviceSetup> {
        const HMODULE library = LoadLibraryExW(L"setupapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (library == nullptr) {
            return std::nullopt;
        }
        DeviceSetup calls{};
        find(library, "SetupDiGetClassDevsW", calls.getClassDevs);
        find(library, "SetupDiEnumDeviceInfo", calls.enumDeviceInfo);
        find(library, "SetupDiOpenDevRegKey", calls.openDevRegKey);
        find(library, "SetupDiGetDeviceRegistryPropertyW", calls.getDeviceRegistryProperty);
        find(library, "SetupDiDestroyDeviceInfoList", calls.destroyDeviceInfoList);
        if (!calls.getClassDevs || !calls.enumDeviceInfo || !calls.openDevRegKey || !calls.getDeviceRegistryProperty ||
            !calls.destroyDeviceInfoList) {
            return std::nullopt;
        }
        return calls;
    }();
    return setup ? &*setup : nullptr;
}

// What the Device Manager calls each COM port that has a device interface, by port name.
std::map<std::string, std::string> friendlyNames() {
    std::map<std::string, std::string> names;
    const DeviceSetup* setup = deviceSetup();
    if (setup == nullptr) {
        return names;
    }
    const HDEVINFO devices =
        setup->getClassDevs(&kComPortInterface, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (devices == INVALID_HANDLE_VALUE) {
        return names;
    }
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD i = 0; setup->enumDeviceInfo(devices, i, &device); ++i) {
        wchar_t portName[64] = {};
        if (const HKEY key = setup->openDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
            key != INVALID_HANDLE_VALUE) {
            DWORD size = sizeof portName - sizeof(wchar_t);
            RegQueryValueExW(key, L"PortName", nullptr, nullptr, reinterpret_cast<BYTE*>(portName), &size);
            RegCloseKey(key);
        }
        wchar_t friendly[256] = {};
        setup->getDeviceRegistryProperty(devices, &device, SPDRP_FRIENDLYNAME, nullptr,
                                         reinterpret_cast<BYTE*>(friendly), sizeof friendly - sizeof(wchar_t), nullptr);
        if (portName[0] != 0) {
            names[utf8Text(portName)] = utf8Text(friendly);
        }
    }
    setup->destroyDeviceInfoList(devices);
    return names;
}

class WindowsSerial final : public SerialSystem {
public:
    int open(const std::string& path, int& fd, std::string& refused) override {
        if (!comPortNumber(path)) {
            refused = "no COM port name";
            return ENOTTY;
        }
        // No sharing: the port is ours alone until closed.
        const HANDLE handle = CreateFileW(wideText(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            return lastError();
        }
        fd = descriptorOf(handle);
        return 0;
    }

    std::vector<std::string> serialPorts() override {
        std::vector<std::string> names;
        for (const ComPortEntry& port : comPortsHere()) {
            names.push_back(port.name);
        }
        return names;
    }

    // The open shared nothing: no other program has the port while we do.
    int lockExclusive(int) override { return 0; }

    // DTR and RTS left to the program's own calls, no handshake moving them, and both asserted
    // as an open on Linux leaves them: the same mappings are safe on both systems, and the
    // closing leaves the levels as they are.
    int keepLevelsAtClose(int fd) override {
        DCB settings{};
        settings.DCBlength = sizeof settings;
        if (!GetCommState(handleOf(fd), &settings)) {
            return lastError();
        }
        settings.fDtrControl = DTR_CONTROL_ENABLE;
        settings.fRtsControl = RTS_CONTROL_ENABLE;
        settings.fOutxCtsFlow = FALSE;
        settings.fOutxDsrFlow = FALSE;
        settings.fDsrSensitivity = FALSE;
        settings.fOutX = FALSE;
        settings.fInX = FALSE;
        return unlessFailed(SetCommState(handleOf(fd), &settings));
    }

    // Windows reads back no output line; SetCommState has just asserted both.
    int modemLines(int fd, unsigned& asserted) override {
        asserted = modemBit(SerialOutput::Dtr) | modemBit(SerialOutput::Rts);
        asserted_[fd] = asserted;
        return 0;
    }

    // One call per line, so only the line that changes is written.
    int setModemLines(int fd, unsigned asserted) override {
        unsigned& now = asserted_[fd];
        for (const ModemEscape& escape : kModemEscapes) {
            const unsigned bit = modemBit(escape.output);
            if ((now & bit) == (asserted & bit)) {
                continue;
            }
            if (!EscapeCommFunction(handleOf(fd), asserted & bit ? escape.set : escape.clear)) {
                return lastError();
            }
            now ^= bit;
        }
        return 0;
    }

    int setBreak(int fd, bool on) override {
        return unlessFailed(EscapeCommFunction(handleOf(fd), on ? SETBREAK : CLRBREAK));
    }

    void close(int fd) override {
        asserted_.erase(fd);
        CloseHandle(handleOf(fd));
    }

private:
    std::map<int, unsigned> asserted_;  // each open port's DTR and RTS as last set
};

}  // namespace

std::vector<ComPortEntry> comPortsHere() {
    const std::map<std::string, std::string> friendly = friendlyNames();
    std::vector<ComPortEntry> ports;
    // Every COM name the system maps to a device, with or without a device interface (Wine's,
    // a driver's own).
    for (unsigned number = 1; number <= kLastComPort; ++number) {
        const std::string name = comPortName(number);
        wchar_t target[512];
        if (QueryDosDeviceW(wideText(name).c_str(), target, std::size(target)) == 0) {
            continue;
        }
        const auto known = friendly.find(name);
        ports.push_back({name, known == friendly.end() ? std::string() : known->second});
    }
    return ports;
}

SerialSystem& systemSerial() {
    static WindowsSerial system;
    return system;
}

}  // namespace saa1057
