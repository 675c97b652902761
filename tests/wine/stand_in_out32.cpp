// Stands in for the port-I/O library in tests: each Out32 call is appended to the file named by
// SAA1057_OUT32_LOG as "address value" (the address as the unsigned number the port has). Built
// with DRIVER_OPEN=0 or 1 it also tells, as the real library does, whether its kernel driver is
// open; built with DRIVER_OPEN=1 its driver closes while the file named by SAA1057_OUT32_CLOSED
// exists, so that a test can make the port fail at a moment of its choosing.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

extern "C" __declspec(dllexport) void __stdcall Out32(short PortAddress, short data) {
    static FILE* log = [] {
        const char* path = std::getenv("SAA1057_OUT32_LOG");
        return path != nullptr ? std::fopen(path, "a") : nullptr;
    }();
    if (log != nullptr) {
        std::fprintf(log, "%u %d\n", static_cast<unsigned short>(PortAddress), data);
        std::fflush(log);
    }
}

#ifdef DRIVER_OPEN
extern "C" __declspec(dllexport) int __stdcall IsInpOutDriverOpen() {
    const char* closed = std::getenv("SAA1057_OUT32_CLOSED");
    if (closed != nullptr && GetFileAttributesA(closed) != INVALID_FILE_ATTRIBUTES) {
        return 0;
    }
    return DRIVER_OPEN;
}
#endif
