// The ending signals held on Windows, where the C runtime turns a console's Ctrl+C and
// Ctrl+Break into SIGINT (and SIGBREAK, which ends a program unheld too) in a thread of its own.
// No sigaction here: signal() puts each handler back to the default once it has run.

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <utility>

#include "ending_signals.hpp"
#include "signal_hold.hpp"

namespace saa1057 {
namespace {

using Handler = void (*)(int);

ArrivalPlaces arrivalPlace;
std::atomic<int> arrivalCount{0};
Handler saved[kEndingSignalCount];
int depth = 0;

extern "C" void noteSignal(int signal) {
    for (std::size_t i = 0; i < kEndingSignalCount; ++i) {
        if (kEndingSignals[i].number == signal) {
            int notYet = 0;
            arrivalPlace[i].compare_exchange_strong(notYet, arrivalCount.fetch_add(1) + 1);
            std::signal(signal, noteSignal);  // a second Ctrl+C is held too
        }
    }
}

}  // namespace

void holdEndingSignals() {
    if (depth++ > 0) {
        return;
    }
    clearArrivals(arrivalPlace, arrivalCount);
    for (std::size_t i = 0; i < kEndingSignalCount; ++i) {
        saved[i] = std::signal(kEndingSignals[i].number, noteSignal);
        if (saved[i] == SIG_IGN) {  // ignored stays ignored
            std::signal(kEndingSignals[i].number, SIG_IGN);
        }
    }
}

bool endingSignalCame() {
    return anyCame(arrivalPlace);
}

void releaseEndingSignals() noexcept {
    if (--depth > 0) {
        return;
    }
    for (std::size_t i = 0; i < kEndingSignalCount; ++i) {
        std::signal(kEndingSignals[i].number, saved[i] == SIG_ERR ? SIG_DFL : saved[i]);
    }
    raiseInOrderCame(arrivalPlace);
}

}  // namespace saa1057
