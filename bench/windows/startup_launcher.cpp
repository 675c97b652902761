// Times the start-up of two Windows programs in turns, A, B, A, B, inside Wine: from
// CreateProcess until the program's first message loop waits for input (WaitForInputIdle: its
// windows are made, loaded and shown), then closes its windows and waits for its end.
//   startup_launcher PAIRS A-COMMAND-LINE B-COMMAND-LINE
// Prints one line a pair: the milliseconds of A and of B.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

BOOL CALLBACK closeIfOf(HWND window, LPARAM process) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(process)) {
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

double startUp(std::wstring commandLine) {
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER frequency;
    LARGE_INTEGER begin;
    LARGE_INTEGER idle;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&begin);
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process)) {
        std::fprintf(stderr, "could not start the program (error %lu)\n", GetLastError());
        std::exit(1);
    }
    WaitForInputIdle(process.hProcess, 60000);
    QueryPerformanceCounter(&idle);
    EnumWindows(closeIfOf, static_cast<LPARAM>(process.dwProcessId));
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<double>(idle.QuadPart - begin.QuadPart) * 1e3 / static_cast<double>(frequency.QuadPart);
}

std::wstring wide(const char* text) {
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: startup_launcher PAIRS A-COMMAND-LINE B-COMMAND-LINE\n");
        return 2;
    }
    const int pairs = std::atoi(argv[1]);
    for (int i = 0; i < pairs; ++i) {
        const double a = startUp(wide(argv[2]));
        const double b = startUp(wide(argv[3]));
        std::printf("%.3f %.3f\n", a, b);
        std::fflush(stdout);
    }
    return 0;
}
