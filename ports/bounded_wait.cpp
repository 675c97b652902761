#include "bounded_wait.hpp"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <system_error>
#include <thread>

namespace saa1057 {
namespace {

// While alive, SIGALRM reaches this thread and ends a blocking call in it with EINTR (no
// SA_RESTART) instead of ending the program. The previous handler and mask come back after.
class AlarmInterrupts {
public:
    AlarmInterrupts() {
        struct sigaction wake {};
        wake.sa_handler = [](int) {};
        sigemptyset(&wake.sa_mask);
        sigaction(SIGALRM, &wake, &savedAction_);
        sigset_t alarmOnly;
        sigemptyset(&alarmOnly);
        sigaddset(&alarmOnly, SIGALRM);
        pthread_sigmask(SIG_UNBLOCK, &alarmOnly, &savedMask_);
    }
    ~AlarmInterrupts() {
        pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
        sigaction(SIGALRM, &savedAction_, nullptr);
    }
    AlarmInterrupts(const AlarmInterrupts&) = delete;
    AlarmInterrupts& operator=(const AlarmInterrupts&) = delete;

private:
    struct sigaction savedAction_ {};
    sigset_t savedMask_{};
};

// A thread that, once the limit has passed, sends SIGALRM to the waiting thread, and again at
// short intervals in case one came just before the call began to wait, until told the call is
// over. A thread rather than a kernel timer: timer_create needs a slot for a queued signal,
// which a process can be denied (RLIMIT_SIGPENDING), and a plain signal always arrives.
class Watchdog {
public:
    static constexpr std::chrono::milliseconds kAgain{10};

    Watchdog(std::chrono::milliseconds limit, pthread_t waiter) {
        // Blocked in the watchdog, so that the program's signals go to its other threads.
        sigset_t all;
        sigset_t saved;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &saved);
        try {
            thread_ = std::thread([this, limit, waiter] { watch(limit, waiter); });
        } catch (const std::system_error&) {
            pthread_sigmask(SIG_SETMASK, &saved, nullptr);
            throw;
        }
        pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    }
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            over_ = true;
        }
        woken_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    bool expired() const { return expired_; }

private:
    void watch(std::chrono::milliseconds limit, pthread_t waiter) {
        std::unique_lock lock(mutex_);
        const auto over = [this] { return over_; };
        for (std::chrono::milliseconds wait = limit; !woken_.wait_for(lock, wait, over); wait = kAgain) {
            expired_ = true;
            pthread_kill(waiter, SIGALRM);
        }
    }

    std::mutex mutex_;
    std::condition_variable woken_;
    bool over_ = false;
    std::atomic<bool> expired_{false};
    std::thread thread_;
};

}  // namespace

int callWithin(std::chrono::milliseconds limit, const std::function<int()>& call) {
    const AlarmInterrupts interrupts;
    try {
        const Watchdog watchdog(limit, pthread_self());
        const int error = call();
        return error == EINTR && watchdog.expired() ? ETIMEDOUT : error;
    } catch (const std::system_error&) {
        return EAGAIN;
    }
}

}  // namespace saa1057
