#include "signal_hold.hpp"

#include <array>
#include <csignal>

namespace saa1057 {
namespace {

constexpr std::array kEndingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Indexed like kEndingSignals; a handler may only touch such flags.
volatile std::sig_atomic_t came[kEndingSignals.size()];
struct sigaction saved[kEndingSignals.size()];
int depth = 0;  // a hold inside a hold must not save our own handler as the program's

extern "C" void noteSignal(int signal) {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        if (kEndingSignals[i] == signal) {
            came[i] = 1;
        }
    }
}

}  // namespace

void holdEndingSignals() {
    if (depth++ > 0) {
        return;
    }
    struct sigaction note {};
    note.sa_handler = noteSignal;
    sigfillset(&note.sa_mask);
    note.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        came[i] = 0;
        sigaction(kEndingSignals[i], &note, &saved[i]);
    }
}

bool endingSignalCame() {
    for (const std::sig_atomic_t flag : came) {
        if (flag != 0) {
            return true;
        }
    }
    return false;
}

void releaseEndingSignals() noexcept {
    if (--depth > 0) {
        return;
    }
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        sigaction(kEndingSignals[i], &saved[i], nullptr);
    }
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        if (came[i] != 0) {
            came[i] = 0;
            std::raise(kEndingSignals[i]);
        }
    }
}

}  // namespace saa1057
