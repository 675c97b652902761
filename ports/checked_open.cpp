#include "checked_open.hpp"

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "shown.hpp"

namespace saa1057 {

namespace {

struct NodeKind {
    mode_t type;
    const char* text;
};

constexpr std::array kNodeKinds{
    NodeKind{S_IFREG, "a file"},       NodeKind{S_IFDIR, "a folder"}, NodeKind{S_IFBLK, "a block device"},
    NodeKind{S_IFIFO, "a named pipe"}, NodeKind{S_IFSOCK, "a socket"},
};

}  // namespace

int openCheckedNode(const std::string& path, bool (*accept)(const struct stat& node), int& fd, int extraFlags) {
    fd = -1;
    struct stat checked {};
    if (const int error = errorOf(::stat(path.c_str(), &checked))) {
        return error;
    }
    if (!accept(checked)) {
        return ENOTTY;
    }
    const int opened = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | extraFlags);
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

std::string subsystemOf(dev_t device) {
    std::error_code error;
    const std::filesystem::path link = std::filesystem::read_symlink(
        "/sys/dev/char/" + std::to_string(major(device)) + ":" + std::to_string(minor(device)) + "/subsystem",
        error);
    return error ? "" : link.filename().string();
}

std::string kindOf(const struct stat& node) {
    for (const NodeKind& kind : kNodeKinds) {
        if ((node.st_mode & S_IFMT) == kind.type) {
            return kind.text;
        }
    }
    const std::string subsystem = subsystemOf(node.st_rdev);
    return subsystem.empty() ? "a character device whose kernel subsystem /sys does not tell (is /sys mounted?)"
                             : "a device of the kernel's " + named(subsystem) + " subsystem";
}

std::string kindOfPath(const std::string& path) {
    struct stat node {};
    if (::stat(path.c_str(), &node) == -1) {
        return "nothing that can be looked at (" + std::string(std::strerror(errno)) + ")";
    }
    return kindOf(node);
}

}  // namespace saa1057
