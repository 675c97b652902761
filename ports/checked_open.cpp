#include "checked_open.hpp"

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <system_error>

#include "quoting.hpp"

namespace saa1057 {

namespace {

class LinuxNodes final : public NodeSystem {
public:
    int lookUp(const std::string& path, int& pathFd) override {
        pathFd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
        return errorOf(pathFd);
    }

    int look(int fd, struct stat& node) override {
        return errorOf(::fstat(fd, &node));
    }

    int open(int pathFd, int extraFlags, int& fd) override {
        fd = ::open(("/proc/self/fd/" + std::to_string(pathFd)).c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | extraFlags);
        // The node is held by pathFd, so only /proc can be missing.
        return fd == -1 && errno == ENOENT ? kNoProc : errorOf(fd);
    }

    void close(int fd) override {
        ::close(fd);
    }
};

bool sameNode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_rdev == b.st_rdev;
}

struct NodeKind {
    mode_t type;
    const char* text;
};

constexpr std::array kNodeKinds{
    NodeKind{S_IFREG, "a file"},       NodeKind{S_IFDIR, "a folder"}, NodeKind{S_IFBLK, "a block device"},
    NodeKind{S_IFIFO, "a named pipe"}, NodeKind{S_IFSOCK, "a socket"},
};

}  // namespace

NodeSystem& linuxNodes() {
    static LinuxNodes system;
    return system;
}

CheckedNode openCheckedNode(const std::string& path, bool (*accept)(const struct stat& node), int extraFlags,
                            NodeSystem& system) {
    CheckedNode result;
    int pathFd = -1;
    if ((result.error = system.lookUp(path, pathFd)) != 0) {
        return result;
    }
    struct stat checked {};
    if ((result.error = system.look(pathFd, checked)) == 0 && !accept(checked)) {
        result.error = ENOTTY;
    }
    result.node = checked;
    if (result.error == 0) {
        result.error = system.open(pathFd, extraFlags, result.fd);
    }
    system.close(pathFd);
    if (result.error != 0) {
        result.fd = -1;
        return result;
    }
    // Opened through /proc, the node is the one checked, unless /proc is not the kernel's.
    if ((result.error = system.look(result.fd, result.node)) == 0 && !sameNode(result.node, checked)) {
        result.error = kNodeChanged;
    }
    if (result.error != 0) {
        system.close(result.fd);
        result.fd = -1;
    }
    return result;
}

std::vector<Remedy> withNodeRemedies(std::vector<Remedy> known) {
    const std::string mount = "('sudo mount -t proc proc /proc'), then try again.";
    known.push_back({kNodeChanged,
                     "the node opened was not the one checked (is /proc the kernel's?); it was closed again at once",
                     "Mount the kernel's /proc " + mount});
    known.push_back({kNoProc, "cannot be opened safely without /proc", "Mount it " + mount});
    return known;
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

}  // namespace saa1057
