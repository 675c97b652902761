// Stands in for the port-I/O library in tests: each Out32 call is appended to the file named by
// SAA1057_OUT32_LOG as "address value". Built with DRIVER_OPEN=0 or 1 it also tells, as the real
// library does, whether its kernel driver is open.
#include <cstdio>
#include <cstdlib>

extern "C" __declspec(dllexport) void __stdcall Out32(short PortAddress, short data) {
    static FILE* log = [] {
        const char* path = std::getenv("SAA1057_OUT32_LOG");
        return path != nullptr ? std::fopen(path, "a") : nullptr;
    }();
    if (log != nullptr) {
        std::fprintf(log, "%d %d\n", PortAddress, data);
        std::fflush(log);
    }
}

#ifdef DRIVER_OPEN
extern "C" __declspec(dllexport) int __stdcall IsInpOutDriverOpen() {
    return DRIVER_OPEN;
}
#endif
