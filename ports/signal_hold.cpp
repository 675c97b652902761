#include "signal_hold.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <utility>

namespace saa1057 {
namespace {

constexpr std::array kEndingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A handler may touch only lock-free atomics, and the threads it runs in must all see them.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Indexed like kEndingSignals: 0, or when it first came (1 for the first of this hold).
std::atomic<int> came[kEndingSignals.size()];
std::atomic<int> arrivals{0};
// Whether a handler that starts now may still note its signal for the release to raise.
std::atomic<bool> holding{false};
// Handlers between their first and last step, in any thread.
std::atomic<int> noting{0};
struct sigaction saved[kEndingSignals.size()];
int depth = 0;  // a hold inside a hold must not save our own handler as the program's

extern "C" void noteSignal(int signal) {
    const int interrupted = errno;  // the code it lands in may be about to read it
    noting.fetch_add(1);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        if (kEndingSignals[i] != signal) {
            continue;
        }
        if (holding.load()) {
            int notYet = 0;
            came[i].compare_exchange_strong(notYet, arrivals.fetch_add(1) + 1);
        } else {
            // The signal landed (in whichever thread) while the hold was being released, which
            // may have read what came already: it acts now, as the program would have it.
            sigaction(signal, &saved[i], nullptr);
            std::raise(signal);
        }
    }
    noting.fetch_sub(1);
    errno = interrupted;
}

}  // namespace

void holdEndingSignals() {
    if (depth++ > 0) {
        return;
    }
    for (std::atomic<int>& flag : came) {
        flag = 0;
    }
    arrivals = 0;
    holding = true;  // before our handler is in: it must not find the hold over
    struct sigaction note {};
    note.sa_handler = noteSignal;
    sigfillset(&note.sa_mask);
    note.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        // One the program ignores (SIGHUP under nohup) stays ignored: noted, it would stop the
        // wait for the port and give the claim up, though it ends nothing.
        sigaction(kEndingSignals[i], nullptr, &saved[i]);
        if (saved[i].sa_handler != SIG_IGN) {
            sigaction(kEndingSignals[i], &note, nullptr);
        }
    }
}

bool endingSignalCame() {
    return std::any_of(std::begin(came), std::end(came), [](const std::atomic<int>& flag) { return flag != 0; });
}

void releaseEndingSignals() noexcept {
    if (--depth > 0) {
        return;
    }
    // In this order no landing slips between: a handler that starts from now on acts itself,
    // and one already running in another thread has noted its signal once this wait is over.
    holding = false;
    while (noting != 0) {
    }
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        sigaction(kEndingSignals[i], &saved[i], nullptr);
    }
    // In the order they came: the first decides how the program ends, as it would have unheld.
    std::array<std::pair<int, int>, kEndingSignals.size()> noted{};
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        noted[i] = {came[i].exchange(0), kEndingSignals[i]};
    }
    std::sort(noted.begin(), noted.end());
    for (const auto& [when, signal] : noted) {
        if (when != 0) {
            std::raise(signal);
        }
    }
}

}  // namespace saa1057
