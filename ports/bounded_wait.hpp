#pragma once
// A blocking system call of this thread, given up after a time.

#include <chrono>
#include <functional>

namespace saa1057 {

// Runs `call` (0 or the errno of its failure) once and interrupts it with SIGALRM once `limit`
// has passed; returns its result, ETIMEDOUT when the limit ended it, EINTR when another signal
// did, or EAGAIN when no bound could be set up (then `call` is not made). An interrupted call is
// never made again here: whether that is safe is the caller's to know.
int callWithin(std::chrono::milliseconds limit, const std::function<int()>& call);

}  // namespace saa1057
