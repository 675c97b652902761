// The real system calls behind PpdevPort.

#include <fcntl.h>
#include <linux/ppdev.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "ppdev_port.hpp"

namespace saa1057 {

namespace {

int errorOf(int result) {
    return result == -1 ? errno : 0;
}

// Arms a one-shot SIGALRM aimed at this thread alone, so a blocking call made meanwhile
// returns EINTR when the time is up. Restores the previous handler and mask afterwards.
class ThreadAlarm {
public:
    explicit ThreadAlarm(std::chrono::milliseconds after) {
        struct sigaction wake {};
        wake.sa_handler = [](int) {};
        sigemptyset(&wake.sa_mask);  // no SA_RESTART: the interrupted call must give up
        sigaction(SIGALRM, &wake, &savedAction_);

        sigset_t alarmOnly;
        sigemptyset(&alarmOnly);
        sigaddset(&alarmOnly, SIGALRM);
        pthread_sigmask(SIG_UNBLOCK, &alarmOnly, &savedMask_);

        sigevent event{};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = SIGALRM;
        event._sigev_un._tid = gettid();  // glibc 2.36 names no macro for it
        armed_ = timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0;
        if (armed_) {
            itimerspec when{};
            when.it_value.tv_sec = after.count() / 1000;
            when.it_value.tv_nsec = (after.count() % 1000) * 1'000'000;
            timer_settime(timer_, 0, &when, nullptr);
        }
    }

    ~ThreadAlarm() {
        if (armed_) {
            timer_delete(timer_);
        }
        pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
        sigaction(SIGALRM, &savedAction_, nullptr);
    }

    ThreadAlarm(const ThreadAlarm&) = delete;
    ThreadAlarm& operator=(const ThreadAlarm&) = delete;

private:
    struct sigaction savedAction_ {};
    sigset_t savedMask_{};
    timer_t timer_{};
    bool armed_ = false;
};

class LinuxPpdev final : public PpdevSystem {
public:
    int open(const std::string& path, int& fd) override {
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        return errorOf(fd);
    }

    int lockExclusive(int fd) override {
        return errorOf(::flock(fd, LOCK_EX | LOCK_NB));
    }

    int claim(int fd, std::chrono::milliseconds limit) override {
        const ThreadAlarm alarm(limit);
        const int error = errorOf(::ioctl(fd, PPCLAIM));
        return error == EINTR ? ETIMEDOUT : error;
    }

    int write(int fd, Register target, unsigned char value) override {
        const unsigned long request = target == Register::Data ? PPWDATA : PPWCONTROL;
        return errorOf(::ioctl(fd, request, &value));
    }

    void release(int fd) override {
        ::ioctl(fd, PPRELEASE);
    }

    void close(int fd) override {
        ::close(fd);
    }
};

}  // namespace

PpdevSystem& linuxPpdev() {
    static LinuxPpdev system;
    return system;
}

}  // namespace saa1057
