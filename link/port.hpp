#pragma once
// The one way the bus reaches the hardware: a write to a port register, and the lines those
// registers carry.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace saa1057 {

inline constexpr std::int16_t kDataRegister = 888;     // 0x378
inline constexpr std::int16_t kControlRegister = 890;  // 0x37A

inline constexpr std::int16_t kClockLine = 0x80;   // data register, bit 7
inline constexpr std::int16_t kDataLine = 0x08;    // data register, bit 3
inline constexpr std::int16_t kEnableLine = 0x01;  // control register, bit 0; 0 while a frame is open

// Between frames: clock and data low, the enable line released.
inline constexpr std::int16_t kDataIdle = 0;
inline constexpr std::int16_t kControlIdle = kEnableLine;
inline constexpr std::int16_t kControlFrame = 0;

// Each line's level at the chip for a value written to its register. The parallel port's
// hardware inverts control bit 0 on the way out, so the chip's enable is high (a frame open)
// while the bit is 0.
constexpr bool clockLevel(std::int16_t dataValue) { return (dataValue & kClockLine) != 0; }
constexpr bool dataLevel(std::int16_t dataValue) { return (dataValue & kDataLine) != 0; }
constexpr bool enableLevel(std::int16_t controlValue) { return (controlValue & kEnableLine) == 0; }

// A port that cannot be had or written. The text names the port, the system's reason
// and what to do; it is meant to be shown to the operator as it stands.
class PortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PortAccess {
public:
    virtual ~PortAccess() = default;
    // Writes one register; the value reaches the lines before this returns.
    virtual void Out32(std::int16_t registerAddress, std::int16_t value) = 0;
    // Around the writes of one frame (or of the idle levels). Before the first, a port makes
    // itself ready (so a failure to get it comes before any line moves) and may hold off what
    // would cut the frame short; after the last, it lets that act.
    virtual void frameBegins() {}
    virtual void frameEnds() noexcept {}
    // What the writes reach, for the operator ("/dev/parport0").
    virtual std::string describe() const = 0;
};

// The lines to their idle levels as a frame leaves them: clock and data first, then the enable
// line, so that a clock left high by a frame cut short falls while the frame is still open, and
// the next frame starts with a real enable edge.
inline void writeIdleLevels(PortAccess& port) {
    port.Out32(kDataRegister, kDataIdle);
    port.Out32(kControlRegister, kControlIdle);
}

}  // namespace saa1057
