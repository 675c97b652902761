#include "checked_open.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace saa1057 {

int openCheckedNode(const std::string& path, bool (*accept)(const struct stat& node), int& fd) {
    fd = -1;
    struct stat checked {};
    if (const int error = errorOf(::stat(path.c_str(), &checked))) {
        return error;
    }
    if (!accept(checked)) {
        return ENOTTY;
    }
    const int opened = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (opened == -1) {
        return errno;
    }
    // The node opened is the one checked, not one put in its place meanwhile.
    struct stat node {};
    int error = errorOf(::fstat(opened, &node));
    if (error == 0 && !(accept(node) && node.st_rdev == checked.st_rdev)) {
        error = ENOTTY;
    }
    if (error != 0) {
        ::close(opened);
        return error;
    }
    fd = opened;
    return 0;
}

}  // namespace saa1057
