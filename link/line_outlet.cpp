#include "line_outlet.hpp"

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>

#if defined(_WIN32)
#include <io.h>
#else
#include <pthread.h>
#include <unistd.h>
#endif

namespace saa1057 {
namespace {

// Writes all of `text`; false when the file refuses it.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
#if defined(_WIN32)
        const auto n = _write(fd, text.data() + done, static_cast<unsigned>(text.size() - done));
#else
        const auto n = ::write(fd, text.data() + done, text.size() - done);
#endif
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A reader that went away must end the writing, not the program.
void ignoreBrokenPipeInThisThread() {
#if !defined(_WIN32)
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
#endif
}

}  // namespace

struct LineOutlet::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> queue;
    std::size_t capacity;
    std::size_t dropped = 0;
    bool writing = false;    // a line is in the writer's hands
    bool finishing = false;
    bool broken = false;     // a write failed: nothing more reaches the file
};

LineOutlet::LineOutlet(int fd, std::size_t capacity) : shared_(std::make_shared<Shared>()) {
    shared_->capacity = capacity;
    writer_ = std::thread([shared = shared_, fd] {
        ignoreBrokenPipeInThisThread();
        std::unique_lock lock(shared->mutex);
        for (;;) {
            shared->changed.wait(lock, [&] { return !shared->queue.empty() || shared->finishing; });
            if (shared->queue.empty() || shared->broken) {
                return;
            }
            const std::string line = std::move(shared->queue.front()) + '\n';
            shared->queue.pop_front();
            shared->writing = true;
            lock.unlock();
            const bool written = writeAll(fd, line);
            lock.lock();
            shared->writing = false;
            if (!written) {
                shared->broken = true;
                shared->dropped += 1 + shared->queue.size();
                shared->queue.clear();
            }
            shared->changed.notify_all();
        }
    });
}

LineOutlet::~LineOutlet() {
    if (writer_.joinable()) {
        finish(std::chrono::milliseconds(0));
    }
}

void LineOutlet::push(std::string line) {
    {
        const std::lock_guard lock(shared_->mutex);
        if (shared_->broken || shared_->queue.size() >= shared_->capacity) {
            ++shared_->dropped;
            return;
        }
        shared_->queue.push_back(std::move(line));
    }
    shared_->changed.notify_all();
}

std::size_t LineOutlet::finish(std::chrono::milliseconds limit) {
    std::unique_lock lock(shared_->mutex);
    shared_->finishing = true;
    shared_->changed.notify_all();
    const bool drained = shared_->changed.wait_for(
        lock, limit, [&] { return shared_->broken || (shared_->queue.empty() && !shared_->writing); });
    if (drained) {
        lock.unlock();
        writer_.join();
        return shared_->dropped;
    }
    // The reader takes nothing: the writer stays blocked in its write until the program ends.
    shared_->dropped += shared_->queue.size() + (shared_->writing ? 1 : 0);
    shared_->queue.clear();
    shared_->broken = true;
    writer_.detach();
    return shared_->dropped;
}

}  // namespace saa1057
