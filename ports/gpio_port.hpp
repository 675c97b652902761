#pragma once
// The bus on three Linux GPIO lines, through the kernel's GPIO character device (/dev/gpiochipN,
// the v2 line interface).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gpio_lines.hpp"
#include "port.hpp"
#include "signal_hold.hpp"

namespace saa1057 {

struct GpioChipInfo {
    std::string name;   // gpiochip0
    std::string label;  // pl061, pinctrl-bcm2711, cp2102n ...
    unsigned lines = 0;
};

struct GpioLineInfo {
    std::string name;      // may be empty: many chips name no line
    std::string consumer;  // who holds it, as the kernel reports; may be empty
    bool used = false;
};

// Lines to request together as outputs; bit i of the masks is line i of `offsets`.
struct GpioRequest {
    std::vector<unsigned> offsets;
    std::uint64_t activeLow = 0;
    std::uint64_t values = 0;  // logical levels from the moment of the request
    // The bias each line keeps once it is released and an input again (a controller that has
    // no pulls ignores them).
    std::uint64_t pullDown = 0;
    std::uint64_t pullUp = 0;
    std::string consumer;
};

// The system calls the port makes, each returning 0 or the errno of its failure.
// Tests stand in for them; linuxGpio() makes them for real.
class GpioSystem {
public:
    virtual ~GpioSystem() = default;
    virtual std::vector<std::string> chipPaths() = 0;  // every /dev/gpiochipN, in number order
    // Only a character device of the kernel's GPIO subsystem is opened (ENOTTY for anything
    // else, before any open: a watchdog opened would reboot the board, a serial line would see
    // DTR rise), never as our terminal, and the node opened is the one checked (checked_open.hpp).
    // With ENOTTY, `refused` says what the node refused is, for the message: "a file", "a device
    // of the kernel's tty subsystem".
    virtual int open(const std::string& path, int& fd, std::string& refused) = 0;
    virtual int chipInfo(int fd, GpioChipInfo& info) = 0;
    virtual int lineInfo(int fd, unsigned offset, GpioLineInfo& info) = 0;
    virtual int request(int fd, const GpioRequest& request, int& linesFd) = 0;
    virtual int setValues(int linesFd, std::uint64_t bits, std::uint64_t mask) = 0;
    virtual void close(int fd) = 0;
};

GpioSystem& linuxGpio();
// The same system calls, with the chips listed from another folder than /dev: a test's own,
// whatever chips the machine running it has.
std::unique_ptr<GpioSystem> linuxGpioListingIn(const std::string& folder);

class GpioPort final : public HeldFramePort {
public:
    // What the kernel shows as the holder of our lines.
    static constexpr const char* kConsumer = "saa1057";

    // Opens nothing yet: the chip is found and the lines requested at the first write.
    explicit GpioPort(GpioLines lines, GpioSystem& system = linuxGpio());
    ~GpioPort() override;

    // A data-register write sets clock and data, a control-register write sets enable:
    // one SET_VALUES each, touching only the lines of that register.
    void Out32(std::int16_t port, std::int16_t value) override;
    std::string describe() const override;

private:
    struct Chip;

    bool had() const override { return linesFd_ >= 0; }
    // The chip found and the lines requested; the request itself sets the lines (to idle).
    void acquire() override;
    Chip openChip();
    int openQuietly(const std::string& path, int& fd);  // what a refused node is goes unsaid
    Chip openChipAt(const std::string& path);
    Chip findLabelled();
    std::vector<unsigned> offsetsOn(const Chip& chip);
    void requestOn(const Chip& chip, const std::vector<unsigned>& offsets);
    std::string chipsHere();
    std::string chipWithLine(const std::string& name, const std::string& exceptPath);
    void set(std::uint64_t bits, std::uint64_t mask);
    void drop() noexcept;

    GpioLines lines_;
    GpioSystem& system_;
    std::string chipTitle_;  // "gpiochip0 [pl061]" once found
    int linesFd_ = -1;
};

}  // namespace saa1057
