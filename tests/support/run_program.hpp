#pragma once
// Runs a command line as a script would and keeps its exit status and everything it printed.

#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

namespace saa1057::testing {

struct ProgramRun {
    int status;
    std::string out;  // standard output and standard error, in order
    friend bool operator==(const ProgramRun&, const ProgramRun&) = default;
};

// How a failing check shows a run: its status and its words, not its bytes.
inline void PrintTo(const ProgramRun& run, std::ostream* out) {
    *out << "status " << run.status << ", printed:\n" << run.out;
}

inline ProgramRun runProgram(const std::string& commandLine) {
    const std::string command = commandLine + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) {
        out.append(buffer, n);
    }
    return {WEXITSTATUS(pclose(pipe.release())), out};
}

}  // namespace saa1057::testing
