#pragma once
// A thread that acts once a time limit has passed, and again at short intervals in case the
// act came too early to take, until what it watches is over (its end). Its thread blocks every
// signal, so that the program's signals go to its other threads.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace saa1057 {

class Watchdog {
public:
    static constexpr std::chrono::milliseconds kAgain{10};

    // Throws std::system_error when no thread can be made.
    Watchdog(std::chrono::milliseconds limit, std::function<void()> act);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Whether the limit passed (and the act was made) before the end.
    bool expired() const { return expired_; }

private:
    void watch(std::chrono::milliseconds limit);

    std::function<void()> act_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool over_ = false;
    std::atomic<bool> expired_{false};
    std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace saa1057
