#include "bounded_wait.hpp"

#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <system_error>

#include "watchdog.hpp"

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

}  // namespace

int callWithin(std::chrono::milliseconds limit, const std::function<int()>& call) {
    const AlarmInterrupts interrupts;
    try {
        // SIGALRM again at short intervals, in case one came just before the call began to wait.
        // A thread rather than a kernel timer: timer_create needs a slot for a queued signal,
        // which a process can be denied (RLIMIT_SIGPENDING), and a plain signal always arrives.
        const pthread_t waiter = pthread_self();
        const Watchdog watchdog(limit, [waiter] { pthread_kill(waiter, SIGALRM); });
        const int error = call();
        return error == EINTR && watchdog.expired() ? ETIMEDOUT : error;
    } catch (const std::system_error&) {
        return EAGAIN;
    }
}

}  // namespace saa1057
