#pragma once
// A blocking system call of this thread, given up after a time.

#include <chrono>
#include <functional>

namespace saa1057 {

// Runs `call` (0 or the errno of its failure) and interrupts it with SIGALRM once `limit` has
// passed; returns its result, ETIMEDOUT when the limit ended it, or EAGAIN when no bound could
// be set up (then `call` is not made). A call interrupted by another signal is made again.
int callWithin(std::chrono::milliseconds limit, const std::function<int()>& call);

}  // namespace saa1057
