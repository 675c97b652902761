#include "standard_output.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace saa1057 {
namespace {

// The system's reason for the first write to standard output that failed; 0 while none has.
int firstLoss = 0;

// Flushes standard output; false when anything written to it was lost, the first reason kept.
bool flushed() {
    errno = 0;
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout.good();
    if (!written && firstLoss == 0) {
        firstLoss = errno != 0 ? errno : EIO;
    }
    return written && firstLoss == 0;
}

}  // namespace

bool putOnStandardOutput(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() && firstLoss == 0) {
        firstLoss = errno != 0 ? errno : EIO;
    }
    return flushed();
}

std::optional<std::string> standardOutputLost() {
    if (flushed()) {
        return std::nullopt;
    }
    return std::string("write error on standard output: ") + std::strerror(firstLoss);
}

}  // namespace saa1057
