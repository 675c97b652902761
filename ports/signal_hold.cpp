#include "signal_hold.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <utility>

#include "ending_signals.hpp"

namespace saa1057 {
namespace {

// A handler may touch only lock-free atomics, and the threads it runs in must all see them.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Indexed like kEndingSignals: 0, or its place in the order the held signals came (1 for the
// first of this hold).
ArrivalPlaces arrivalPlace;
std::atomic<int> arrivalCount{0};  // signals noted in this hold
// Whether a handler that starts now may still note its signal for the release to raise.
std::atomic<bool> holding{false};
// Handlers between their first and last step, in any thread.
std::atomic<int> handlersRunning{0};
struct sigaction saved[kEndingSignalCount];
int depth = 0;  // a hold inside a hold must not save our own handler as the program's

extern "C" void noteSignal(int signal) {
    const int interrupted = errno;  // the code it lands in may be about to read it
    handlersRunning.fetch_add(1);
    for (std::size_t i = 0; i < kEndingSignalCount; ++i) {
        if (kEndingSignals[i].number != signal) {
            continue;
        }
        if (holding.load()) {
            int notYet = 0;
            arrivalPlace[i].compare_exchange_strong(notYet, arrivalCount.fetch_add(1) + 1);
        } else {
            // The signal landed (in whichever thread) while the hold was being released, which
            // may have read what came already: it acts now, as the program would have it.
            sigaction(signal, &saved[i], nullptr);
            std::raise(signal);
        }
    }
    handlersRunning.fetch_sub(1);
    errno = interrupted;
}

}  // namespace

void holdEndingSignals() {
    if (depth++ > 0) {
        return;
    }
    clearArrivals(arrivalPlace, arrivalCount);
    holding = true;  // before our handler is in: it must not find the hold over
    struct sigaction note {};
    note.sa_handler = noteSignal;
    sigfillset(&note.sa_mask);
    note.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndingSignalCount; ++i) {
        // One the program ignores (SIGHUP under nohup) stays ignored: noted, it would stop the
        // wait for the port and give the claim up, though it ends nothing.
        sigaction(kEndingSignals[i].number, nullptr, &saved[i]);
        if (saved[i].sa_handler != SIG_IGN) {
            sigaction(kEndingSignals[i].number, &note, nullptr);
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
    // In this order no landing slips between: a handler that starts from now on acts itself,
    // and one already running in another thread has noted its signal once this wait is over.
    holding = false;
    while (handlersRunning != 0) {
    }
    for (std::size_t i = 0; i < kEndingSignalCount; ++i) {
        sigaction(kEndingSignals[i].number, &saved[i], nullptr);
    }
    raiseInOrderCame(arrivalPlace);
}

}  // namespace saa1057
