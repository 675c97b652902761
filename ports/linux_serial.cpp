// The real system calls behind SerialPort: the kernel's tty layer.

#include <fcntl.h>
#include <linux/major.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "checked_open.hpp"
#include "port_list.hpp"
#include "serial_port.hpp"

namespace saa1057 {

namespace {

constexpr const char* kTtySubsystem = "tty";

// A tty with a device behind it in sysfs (a UART, a USB-serial port or a modem's ACM
// interface); the console, virtual terminals, ptys and /dev/tty have none.
bool isSerialPort(const struct stat& node) {
    if (!S_ISCHR(node.st_mode) || subsystemOf(node.st_rdev) != kTtySubsystem) {
        return false;
    }
    std::error_code error;
    return std::filesystem::exists(
        "/sys/dev/char/" + std::to_string(major(node.st_rdev)) + ":" + std::to_string(minor(node.st_rdev)) + "/device",
        error);
}

// The terminals that are no serial port, by their fixed device numbers.
struct Terminal {
    unsigned firstMajor, lastMajor, firstMinor, lastMinor;
    const char* text;
};

constexpr unsigned kAnyMinor = ~0u;

constexpr std::array kTerminals{
    Terminal{TTYAUX_MAJOR, TTYAUX_MAJOR, 0, 0, "/dev/tty, the terminal of whichever program opens it"},
    Terminal{TTYAUX_MAJOR, TTYAUX_MAJOR, 1, 1, "the system console"},
    Terminal{TTYAUX_MAJOR, TTYAUX_MAJOR, 2, 2, "the pseudo-terminal multiplexer"},
    Terminal{TTY_MAJOR, TTY_MAJOR, 0, 63, "a virtual terminal"},
    Terminal{PTY_MASTER_MAJOR, PTY_SLAVE_MAJOR, 0, kAnyMinor, "a pseudo-terminal"},
    Terminal{UNIX98_PTY_MASTER_MAJOR, UNIX98_PTY_SLAVE_MAJOR + UNIX98_PTY_MAJOR_COUNT - 1, 0, kAnyMinor,
             "a pseudo-terminal"},
};

std::string terminalKindOf(const struct stat& node) {
    const unsigned nodeMajor = major(node.st_rdev);
    const unsigned nodeMinor = minor(node.st_rdev);
    for (const Terminal& terminal : kTerminals) {
        if (nodeMajor >= terminal.firstMajor && nodeMajor <= terminal.lastMajor && nodeMinor >= terminal.firstMinor &&
            nodeMinor <= terminal.lastMinor) {
            return terminal.text;
        }
    }
    return subsystemOf(node.st_rdev) == kTtySubsystem ? "a terminal with no serial port behind it" : kindOf(node);
}

// A USB-serial driver's calls wait for the adapter's answer, and a signal the port holds off
// (noted, not acted on) cuts that wait short with EINTR: the call is made again, as the frame
// must go on whole. Setting a line twice to one level changes nothing.
template <class Call>
int untilDone(Call call) {
    int error = 0;
    while ((error = errorOf(call())) == EINTR) {
    }
    return error;
}

class LinuxSerial final : public SerialSystem {
public:
    int open(const std::string& path, int& fd, std::string& refused) override {
        // No wait for a carrier, whatever an earlier program left of CLOCAL.
        const CheckedNode node = openCheckedNode(path, isSerialPort, O_NONBLOCK);
        fd = node.fd;
        if (node.error == ENOTTY) {
            refused = S_ISCHR(node.node.st_mode) ? terminalKindOf(node.node) : kindOf(node.node);
        }
        return node.error;
    }

    std::vector<std::string> serialPorts() override {
        std::vector<std::string> paths;
        for (const SerialPortEntry& port : serialPortsUnder("")) {
            paths.push_back(port.path);
        }
        return paths;
    }

    int lockExclusive(int fd) override {
        if (const int error = untilDone([fd] { return ::ioctl(fd, TIOCEXCL); })) {
            return error;
        }
        return errorOf(::flock(fd, LOCK_EX | LOCK_NB));
    }

    int keepLevelsAtClose(int fd) override {
        termios settings{};
        if (const int error = untilDone([&] { return ::tcgetattr(fd, &settings); })) {
            return error;
        }
        settings.c_cflag &= ~HUPCL;
        settings.c_cflag |= CLOCAL;
        return untilDone([&] { return ::tcsetattr(fd, TCSANOW, &settings); });
    }

    int modemLines(int fd, unsigned& asserted) override {
        int bits = 0;
        if (const int error = untilDone([&] { return ::ioctl(fd, TIOCMGET, &bits); })) {
            return error;
        }
        asserted = (bits & TIOCM_DTR ? modemBit(SerialOutput::Dtr) : 0) |
                   (bits & TIOCM_RTS ? modemBit(SerialOutput::Rts) : 0);
        return 0;
    }

    int setModemLines(int fd, unsigned asserted) override {
        const int bits = (asserted & modemBit(SerialOutput::Dtr) ? TIOCM_DTR : 0) |
                         (asserted & modemBit(SerialOutput::Rts) ? TIOCM_RTS : 0);
        return untilDone([&] { return ::ioctl(fd, TIOCMSET, &bits); });
    }

    int setBreak(int fd, bool on) override {
        return untilDone([fd, on] { return ::ioctl(fd, on ? TIOCSBRK : TIOCCBRK); });
    }

    void close(int fd) override {
        ::close(fd);
    }
};

}  // namespace

SerialSystem& systemSerial() {
    static LinuxSerial system;
    return system;
}

}  // namespace saa1057
