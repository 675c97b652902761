// The real system calls behind PpdevPort.

#include <linux/major.h>
#include <linux/ppdev.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "bounded_wait.hpp"
#include "checked_open.hpp"
#include "ppdev_port.hpp"

namespace saa1057 {

namespace {

bool isPpdev(const struct stat& node) {
    return S_ISCHR(node.st_mode) && major(node.st_rdev) == PP_MAJOR;
}

class LinuxPpdev final : public PpdevSystem {
public:
    int open(const std::string& path, int& fd) override {
        const CheckedNode node = openCheckedNode(path, isPpdev);
        fd = node.fd;
        if (node.error != 0) {
            return node.error;
        }
        // A port stands behind the node (this asks the driver without claiming anything).
        int modes = 0;
        if (const int error = errorOf(::ioctl(fd, PPGETMODES, &modes))) {
            ::close(fd);
            fd = -1;
            return error;
        }
        return 0;
    }

    std::vector<std::string> parallelPorts() override {
        std::vector<std::string> ports;
        std::error_code error;  // a /dev that cannot be read lists no ports, and throws nothing
        for (std::filesystem::directory_iterator entry("/dev", error), end; !error && entry != end;
             entry.increment(error)) {
            if (entry->path().filename().string().rfind("parport", 0) == 0) {
                ports.push_back(entry->path().string());
            }
        }
        std::sort(ports.begin(), ports.end());
        return ports;
    }

    int lockExclusive(int fd) override {
        return errorOf(::flock(fd, LOCK_EX | LOCK_NB));
    }

    int claim(int fd, std::chrono::milliseconds limit) override {
        return callWithin(limit, [fd] { return errorOf(::ioctl(fd, PPCLAIM)); });
    }

    int write(int fd, Register target, unsigned char value) override {
        const unsigned long request = target == Register::Data ? PPWDATA : PPWCONTROL;
        return errorOf(::ioctl(fd, request, &value));
    }

    void release(int fd) override {
        ::ioctl(fd, PPRELEASE);
    }

    void close(int fd) override {
        ::close(fd);
    }
};

}  // namespace

PpdevSystem& linuxPpdev() {
    static LinuxPpdev system;
    return system;
}

}  // namespace saa1057
