// Holds a parallel port as another driver or program would: a ppdev claim, none of our tool's
// lock. For the emulated PC's cases of a sender that waits for the port.
//   port_holder [DEVICE]   claims DEVICE (/dev/parport0), prints "holding", and on SIGTERM
//                          releases it, prints "released" and exits 0.
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const char* device = argc > 1 ? argv[1] : "/dev/parport0";
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, nullptr);  // taken by sigwait below, never acted on
    const int fd = open(device, O_RDWR | O_CLOEXEC);
    if (fd == -1 || ioctl(fd, PPCLAIM) == -1) {
        std::printf("port_holder: %s: %s\n", device, std::strerror(errno));
        return 1;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    int signal = 0;
    sigwait(&term, &signal);
    if (ioctl(fd, PPRELEASE) == -1) {
        std::printf("port_holder: releasing %s: %s\n", device, std::strerror(errno));
        return 1;
    }
    close(fd);
    std::printf("released\n");
    return 0;
}
