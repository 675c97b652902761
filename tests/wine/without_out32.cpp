// A library with the port-I/O library's name that lacks Out32.
extern "C" __declspec(dllexport) short __stdcall Inp32(short) {
    return 0;
}
