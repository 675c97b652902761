// saa1057-send: one command line sends word A and/or word B, for scripts and benches without a
// screen. Exit status 0 sent, 1 the port or the output failed, 2 bad arguments; a sweep stopped
// by a signal ends by it.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#ifdef _WIN32
#include <io.h>

#include "windows_text.hpp"
#else
#include <unistd.h>
#endif

#include "ending_signals.hpp"
#include "recording_port.hpp"
#include "saa1057_version.hpp"
#include "send_options.hpp"
#include "sending.hpp"
#include "standard_output.hpp"
#include "system_port.hpp"
#include "virtual_chip.hpp"

namespace {

using saa1057::cli::SendCommand;
using saa1057::cli::Target;

constexpr const char* kProgram = "saa1057-send";

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void noteStop(int signal) {
    stopSignal = signal;
}

bool isTerminal(std::FILE* stream) {
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

// "step k of n: F MHz (ratio N)" on standard error, rewritten in place a few times a second.
class ProgressLine {
public:
    static constexpr std::chrono::milliseconds kEvery{100};

    void show(const saa1057::Sweep& sweep, const saa1057::Grid& grid) {
        const auto now = std::chrono::steady_clock::now();
        if (!sweep.done() && shown_ && now - shownAt_ < kEvery) {
            return;
        }
        std::string text = sweep.progressText(grid);
        const std::size_t length = text.size();
        text.resize(std::max(length, width_), ' ');  // over what the last one left
        std::cerr << '\r' << text << std::flush;
        width_ = length;
        shown_ = true;
        shownAt_ = now;
    }
    ~ProgressLine() {
        if (shown_) {
            std::cerr << '\n';
        }
    }

private:
    bool shown_ = false;
    std::size_t width_ = 0;
    std::chrono::steady_clock::time_point shownAt_{};
};

struct Ending {
    int status = 0;
    int signal = 0;       // a sweep stopped by it: the program ends by it once the output is out
    std::string stopped;  // how far a sweep that lost its output got ("after step 1 of 201 (...)")
};

// A frame's lines went to standard output and some were lost (a full disk, a closed pipe): a
// sweep ends after the frame on the wire, as it does on a signal.
bool outputLost = false;

void putOut(const std::string& text) {
    outputLost = !saa1057::putOnStandardOutput(text) || outputLost;
}

Ending sendTo(saa1057::PortAccess& port, const SendCommand& command, std::function<void()> afterFrame) {
    saa1057::cli::SendHooks hooks;
    hooks.afterFrame = std::move(afterFrame);
    std::optional<ProgressLine> progress;
    if (command.sweep) {
        // A sweep stops between frames on the signals the ports hold off while a frame is on the wire.
        for (const saa1057::EndingSignal& ending : saa1057::kEndingSignals) {
            if (std::signal(ending.number, noteStop) == SIG_IGN) {
                std::signal(ending.number, SIG_IGN);  // as the shell left it for a background job
            }
        }
        hooks.stopRequested = [] { return stopSignal != 0 || outputLost; };
        // Frame lines on the same terminal tell the progress already.
        if (isTerminal(stderr) && (command.target == Target::Port || !isTerminal(stdout))) {
            progress.emplace();
            hooks.afterStep = [&progress, grid = command.grid()](const saa1057::Sweep& sweep) {
                progress->show(sweep, grid);
            };
        }
    }
    const saa1057::cli::SendOutcome outcome = saa1057::cli::sendFrames(port, command, hooks);
    progress.reset();
    if (!outcome.stopped) {
        return {};
    }
    const int signal = stopSignal;
    if (signal == 0) {
        return {1, 0, outcome.reached};
    }
    const auto named = std::find_if(std::begin(saa1057::kEndingSignals), std::end(saa1057::kEndingSignals),
                                    [signal](const saa1057::EndingSignal& ending) { return ending.number == signal; });
    std::cerr << kProgram << ": stopped by " << named->name << ' ' << outcome.reached
              << "; the lines are idle\n";
    return {128 + signal, signal, {}};
}

Ending run(const SendCommand& command) {
    switch (command.target) {
        case Target::Trace: {
            saa1057::RecordingPort port;
            return sendTo(port, command, [&port] {
                std::string lines;
                for (const saa1057::BusEvent& write : port.writes()) {
                    lines += std::to_string(write.registerAddress) + ' ' + std::to_string(write.value) + '\n';
                }
                putOut(lines);
                port.clear();
            });
        }
        case Target::Simulate: {
            saa1057::VirtualChip chip;
            chip.addListener([](const saa1057::FrameReport& frame) { putOut(saa1057::frameLine(frame) + '\n'); });
            const Ending ending = sendTo(chip, command, [] {});
            chip.endOfWrites();
            return ending;
        }
        case Target::Port: {
            const auto port = saa1057::portFor(command.port);
            const Ending ending = sendTo(*port, command, [] {});
            if (ending.signal == 0) {
                std::cout << "sent to " << port->describe() << '\n';
            }
            return ending;
        }
    }
    return {};
}

// Checked last, so a frame has always gone out whole before.
int afterFlushing(const Ending& ending) {
    if (const auto lost = saa1057::standardOutputLost()) {
        std::cerr << kProgram << ": " << *lost
                  << (ending.stopped.empty() ? "" : "; stopped " + ending.stopped + "; the lines are idle") << '\n';
        return 1;
    }
    return ending.status;
}

Ending answer(const SendCommand& command) {
    if (command.help) {
        std::cout << saa1057::cli::sendUsage();
        return {};
    }
    if (command.listPorts) {
        std::cout << saa1057::portsHere();
        return {};
    }
    if (command.version) {
        std::cout << kProgram << ' ' << saa1057::kVersion << '\n' << saa1057::kVersionNotice;
        return {};
    }
    try {
        return run(command);
    } catch (const saa1057::PortError& error) {
        std::cerr << kProgram << ": " << error.what() << '\n';
        return {1, 0, {}};
    }
}

// A sweep that a signal stopped ends by that signal, as the shell expects of a program it
// interrupted, once the lines are idle and the output is out. Windows has no such ending (its
// default for a raised SIGINT is status 3): there the status is 128 + the signal.
int endBy(const Ending& ending, int status) {
    if (ending.signal != 0 && status == ending.status) {
#ifndef _WIN32
        std::signal(ending.signal, SIG_DFL);
        std::raise(ending.signal);
#endif
    }
    return status;
}

}  // namespace

int sendCommandLine(const std::vector<std::string>& arguments) {
    SendCommand command;
    try {
        command = saa1057::cli::parseSendArguments(arguments);
        saa1057::cli::readList(command);
    } catch (const saa1057::cli::UsageError& error) {
        std::cerr << kProgram << ": " << error.what() << "\n(see " << kProgram << " --help)\n";
        return 2;
    }
    const Ending ending = answer(command);
    return endBy(ending, afterFlushing(ending));
}

// On Windows the command line is read wide, so that a name in any script arrives whole (the
// narrow one is in the system's ANSI code page, which holds only a few scripts); it is UTF-8
// from there on, as on Linux.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    saa1057::writeStandardStreamsAsTheConsoleShows();
    return sendCommandLine(saa1057::utf8Arguments(argc, argv));
}
#else
int main(int argc, char** argv) {
    return sendCommandLine({argv + 1, argv + argc});
}
#endif
