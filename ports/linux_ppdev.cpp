// The real system calls behind PpdevPort.

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "bounded_wait.hpp"
#include "ppdev_port.hpp"

namespace saa1057 {

namespace {

int errorOf(int result) {
    return result == -1 ? errno : 0;
}

class LinuxPpdev final : public PpdevSystem {
public:
    int open(const std::string& path, int& fd) override {
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        return errorOf(fd);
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
