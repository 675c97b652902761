#pragma once
// Lines for a file such as standard output, written by a thread of their own, so that whoever
// hands them over never waits on the reader: a reader that stops (a stalled pipe, `| less` left
// alone) costs lines, never the window's responsiveness.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace saa1057 {

class LineOutlet {
public:
    // Keeps at most `capacity` lines waiting; a line that finds the queue full is dropped.
    LineOutlet(int fd, std::size_t capacity);
    ~LineOutlet();
    LineOutlet(const LineOutlet&) = delete;
    LineOutlet& operator=(const LineOutlet&) = delete;

    // Queues one line (without its newline). Never blocks on the reader.
    void push(std::string line);

    // Gives the reader up to `limit` to take what is still queued, then stops. Returns how many
    // lines never reached the file: dropped on a full queue, left queued, or cut by a write
    // error such as a reader that went away. Call it once.
    std::size_t finish(std::chrono::milliseconds limit);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;  // the writer keeps it too: it may outlive this object
    std::thread writer_;
};

}  // namespace saa1057
