// The wait for the port always ends, even in a process that may not queue a signal.
#include "bounded_wait.hpp"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <thread>

namespace saa1057 {
namespace {

// The errno callWithin gave for a read of an empty pipe (a call that waits until interrupted),
// in a child with RLIMIT_SIGPENDING at `pending`; -1 when the child did not finish within 10 s.
int readEmptyPipeWithin(std::chrono::milliseconds limit, rlim_t pending) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit noQueue{pending, pending};
        ::setrlimit(RLIMIT_SIGPENDING, &noQueue);
        int ends[2];
        if (::pipe(ends) != 0) {
            ::_exit(100);
        }
        const int error = callWithin(limit, [&] {
            char byte;
            return ::read(ends[0], &byte, 1) == -1 ? errno : 0;
        });
        ::_exit(error);
    }
    for (int tenths = 0; tenths < 100; ++tenths) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
}

TEST(CallWithin, EndsAWaitThatWouldNotEndByItself) {
    EXPECT_EQ(readEmptyPipeWithin(std::chrono::milliseconds(50), RLIM_INFINITY), ETIMEDOUT);
    // No signal may be queued: a kernel timer cannot be made (timer_create fails with EAGAIN).
    EXPECT_EQ(readEmptyPipeWithin(std::chrono::milliseconds(50), 0), ETIMEDOUT);
}

TEST(CallWithin, GivesTheResultOfACallThatEndsInTime) {
    int calls = 0;
    EXPECT_EQ(callWithin(std::chrono::milliseconds(2000), [&] { return ++calls, ENOTTY; }), ENOTTY);
    EXPECT_EQ(calls, 1);
}

// An interrupted claim must not be made again on the same descriptor (a Linux fault), so the
// call is made once and another signal's interruption is told as EINTR.
TEST(CallWithin, MakesACallInterruptedByAnotherSignalOnlyOnce) {
    struct sigaction note {};
    note.sa_handler = [](int) {};
    struct sigaction saved {};
    sigaction(SIGUSR1, &note, &saved);
    int calls = 0;
    const int error = callWithin(std::chrono::milliseconds(2000), [&] {
        ++calls;
        std::raise(SIGUSR1);
        return EINTR;  // as a blocking call returns when a handled signal comes
    });
    sigaction(SIGUSR1, &saved, nullptr);
    EXPECT_EQ(error, EINTR);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace saa1057
