#include "standard_output.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace saa1057 {

std::optional<std::string> standardOutputLost() {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int reason = errno;
    if (flushed && !std::ferror(stdout) && std::cout.good()) {
        return std::nullopt;
    }
    return std::string("write error: ") + std::strerror(reason != 0 ? reason : EIO);
}

}  // namespace saa1057
