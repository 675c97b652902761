#pragma once
// The parallel port through the Linux ppdev driver (/dev/parportN).

#include <chrono>
#include <string>
#include <vector>

#include "port.hpp"
#include "signal_hold.hpp"

namespace saa1057 {

// The system calls the port makes, each returning 0 or the errno of its failure.
// Tests stand in for them; linuxPpdev() makes them for real.
class PpdevSystem {
public:
    enum class Register { Data, Control };

    virtual ~PpdevSystem() = default;
    // Only a character device of ppdev is opened (ENOTTY for anything else, before any open: a
    // serial line must not see DTR rise), never as our terminal, and it must answer as a port.
    virtual int open(const std::string& path, int& fd) = 0;
    // The parallel-port devices this machine has, "/dev/parport0" and so on, in order.
    virtual std::vector<std::string> parallelPorts() = 0;
    virtual int lockExclusive(int fd) = 0;  // never waits
    // ETIMEDOUT past the limit, EINTR when a signal cut the wait short (that descriptor is then
    // never claimed again).
    virtual int claim(int fd, std::chrono::milliseconds limit) = 0;
    virtual int write(int fd, Register target, unsigned char value) = 0;
    virtual void release(int fd) = 0;
    virtual void close(int fd) = 0;
};

PpdevSystem& linuxPpdev();

inline constexpr const char* kFirstParallelPort = "/dev/parport0";

class PpdevPort final : public HeldFramePort {
public:
    // ppdev waits for the port without end while another driver holds it; we stop waiting here.
    static constexpr std::chrono::milliseconds kClaimLimit{2000};

    // Opens nothing yet: the device is opened and claimed at the first write.
    explicit PpdevPort(std::string device = kFirstParallelPort, PpdevSystem& system = linuxPpdev());
    ~PpdevPort() override;

    void Out32(std::int16_t registerAddress, std::int16_t value) override;
    std::string describe() const override;

private:
    bool had() const override { return fd_ >= 0; }
    // Opened, locked and claimed; the claim drives the enable line to its frame level until
    // the idle writes after it.
    void acquire() override;
    int openLocked();  // the device opened and locked, not yet claimed
    void write(PpdevSystem::Register target, std::int16_t value);
    void drop() noexcept;

    std::string device_;
    PpdevSystem& system_;
    int fd_ = -1;
};

}  // namespace saa1057
