#pragma once
// A blocking system call of this thread, given up after a time.

#include <chrono>
#include <functional>

namespace saa1057 {

// Runs `call` (0 or the errno of its failure) and interrupts it with SIGALRM once `limit` has
// passed; returns its result, ETIMEDOUT when the limit ended it, or EAGAIN when no bound could
// be set up (then `call` is not made). A call interrupted by another signal is made again,
// unless `stop` says that signal should end the wait (then EINTR).
int callWithin(std::chrono::milliseconds limit, const std::function<int()>& call,
               const std::function<bool()>& stop = [] { return false; });

}  // namespace saa1057
