/*
 * Waits on its own thread for the end the destructor signals, and calls the act whenever a wait
 * runs out first.
 */
#include "watchdog.hpp"

#include <pthread.h>

#include <csignal>
#include <system_error>
#include <utility>

namespace saa1057 {

Watchdog::Watchdog(std::chrono::milliseconds limit, std::function<void()> act) : act_(std::move(act)) {
    // The new thread takes the mask it is made under.
    sigset_t all;
    sigset_t saved;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &saved);
    try {
        thread_ = std::thread([this, limit] { watch(limit); });
    } catch (const std::system_error&) {
        // Without this the caller's thread would go on with its signals blocked after a failure.
        pthread_sigmask(SIG_SETMASK, &saved, nullptr);
        throw;
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

Watchdog::~Watchdog() {
    {
        const std::lock_guard lock(mutex_);
        over_ = true;
    }
    woken_.notify_one();
    thread_.join();
}

void Watchdog::watch(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    const auto over = [this] { return over_; };
    // The lock is held while act_ runs, so the destructor waits for an act under way. With a limit
    // of 500 ms the first act comes at about 500, the next 10 ms after it returns.
    for (std::chrono::milliseconds wait = limit; !woken_.wait_for(lock, wait, over); wait = kAgain) {
        expired_ = true;
        act_();
    }
}

}  // namespace saa1057
