#include "ppdev_port.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "checked_open.hpp"
#include "error_advice.hpp"
#include "gpio_lines.hpp"
#include "quoting.hpp"

namespace saa1057 {

namespace {

// Most machines of today have no parallel port: say what else the tool can drive.
const std::string kNoDeviceAdvice =
    std::string("The parallel-port drivers are not loaded, or this machine has no parallel port. "
                "Load them with 'sudo modprobe -a parport_pc ppdev'; if the device still does not "
                "appear, check that the port is enabled in the firmware setup. Without a parallel "
                "port, --gpio ") +
    kGpioLinesForm +
    " drives the chip from GPIO lines (a Raspberry Pi's header or a USB adapter), and --simulate "
    "tries the tool on the virtual chip with no hardware at all.";

constexpr const char* kNoPermissionAdvice =
    "Your user may not use this port. Add it to the group that owns the device, usually lp "
    "('sudo usermod -aG lp $USER'), then log out and back in. Do not run this tool as root.";

constexpr const char* kInUseAdvice =
    "Another program is using this port, most likely another copy of this tool. Two programs "
    "writing one port corrupt each other's frames: close the other one and try again.";

constexpr const char* kNotPpdevAdvice = "Check that this is a parallel-port device (ppdev).";

std::string openFailure(const std::string& device, int error, const std::vector<std::string>& ports) {
    std::string list;
    for (const std::string& port : ports) {
        list += (list.empty() ? "" : ", ") + port;
    }
    const ErrorAdvice advice{
        withNodeRemedies({
            ports.empty() ? Remedy{ENOENT, "", kNoDeviceAdvice}
                          // the drivers are there: the name is wrong
                          : Remedy{ENOENT, "no such device: check the name (ls /dev/parport*)",
                                   "This machine has " + list + "."},
            {ENODEV, "", kNoDeviceAdvice},
            {ENXIO, "", kNoDeviceAdvice},
            {EACCES, "", kNoPermissionAdvice},
            {EPERM, "", kNoPermissionAdvice},
            {EBUSY, "", kInUseAdvice},
            {ENOTTY, "not a parallel-port device", "Give a ppdev device such as /dev/parport0 (ls /dev/parport*)."},
        }),
        "cannot be opened", kNotPpdevAdvice};
    return advice.message(device, error);
}

std::string lockFailure(const std::string& device, int error) {
    const ErrorAdvice advice{{{EWOULDBLOCK, "in use", kInUseAdvice}}, "cannot be locked", kNotPpdevAdvice};
    return advice.message(device, error);
}

std::string claimFailure(const std::string& device, int error) {
    const ErrorAdvice advice{
        {
            {ETIMEDOUT,
             "the port was not granted within " + std::to_string(PpdevPort::kClaimLimit.count() / 1000) + " s",
             "Another driver or program holds it, such as the printer driver lp. Close that program or "
             "unload the driver ('sudo modprobe -r lp'), then try again."},
            {EINTR, "the wait for the port was stopped by a signal", "Try again."},
            {EAGAIN,  // the claim was not made: its wait could not be given an end
             std::string("the wait for the port could not be limited: ") + std::strerror(EAGAIN),
             "The system is short of threads or memory; close other programs and try again."},
        },
        "cannot claim the port", kNotPpdevAdvice};
    return advice.message(device, error);
}

std::string writeFailure(const std::string& device, PpdevSystem::Register target, int error) {
    const char* name = target == PpdevSystem::Register::Data ? "data" : "control";
    return failure(device,
                   std::string("writing the ") + name + " register failed: " + std::strerror(error),
                   "The frame was stopped. Check that the port and its driver are still there; the "
                   "next send tries again.");
}

PpdevSystem::Register registerAt(std::int16_t registerAddress) {
    switch (registerAddress) {
        case kDataRegister:
            return PpdevSystem::Register::Data;
        case kControlRegister:
            return PpdevSystem::Register::Control;
        default:
            throw std::invalid_argument("no register of the parallel port at address " +
                                        std::to_string(registerAddress));
    }
}

}  // namespace

PpdevPort::PpdevPort(std::string device, PpdevSystem& system)
    : device_(std::move(device)), system_(system) {}

PpdevPort::~PpdevPort() {
    drop();
}

std::string PpdevPort::describe() const {
    return named(device_);  // as the operator wrote it
}

void PpdevPort::Out32(std::int16_t registerAddress, std::int16_t value) {
    const PpdevSystem::Register target = registerAt(registerAddress);
    acquireUnlessHad();
    write(target, value);
}

int PpdevPort::openLocked() {
    int fd = -1;
    if (const int error = system_.open(device_, fd)) {
        throw PortError(openFailure(device_, error, system_.parallelPorts()));
    }
    if (const int error = system_.lockExclusive(fd)) {
        system_.close(fd);
        throw PortError(lockFailure(device_, error));
    }
    return fd;
}

void PpdevPort::acquire() {
    using std::chrono::steady_clock;
    const steady_clock::time_point giveUp = steady_clock::now() + kClaimLimit;
    std::chrono::milliseconds left = kClaimLimit;
    int fd = openLocked();
    while (const int error = system_.claim(fd, left)) {
        system_.close(fd);
        left = std::chrono::ceil<std::chrono::milliseconds>(giveUp - steady_clock::now());
        if (error != EINTR || endingSignalCame()) {
            throw PortError(claimFailure(device_, error));
        }
        if (left <= std::chrono::milliseconds::zero()) {
            throw PortError(claimFailure(device_, ETIMEDOUT));
        }
        // Another signal (a stop and continue, an alarm) cut the wait. Linux (seen on 6.1) leaves
        // a device whose claim was interrupted on the port's wait list: claimed again on the
        // same descriptor it is queued twice, closing takes it off once, and the holder's release
        // then follows freed memory (a kernel oops). So the interrupted descriptor is closed and
        // a fresh one waits for the rest of the time.
        fd = openLocked();
    }
    fd_ = fd;
    // The claim restores the driver's saved control value, whose enable bit is at frame level,
    // and a program cut off mid-frame may have left the clock high.
    writeIdleLevels(*this);
}

void PpdevPort::write(PpdevSystem::Register target, std::int16_t value) {
    if (const int error = system_.write(fd_, target, static_cast<unsigned char>(value))) {
        drop();
        throw PortError(writeFailure(device_, target, error));
    }
}

void PpdevPort::drop() noexcept {
    if (fd_ < 0) {
        return;
    }
    system_.release(fd_);
    system_.close(fd_);
    fd_ = -1;
}

}  // namespace saa1057
