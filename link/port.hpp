#pragma once
// The one way the bus reaches the hardware: a write to a port register.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace saa1057 {

inline constexpr std::int16_t kDataRegister = 888;     // 0x378: bit 7 clock, bit 3 data
inline constexpr std::int16_t kControlRegister = 890;  // 0x37A: bit 0 enable

inline constexpr int kClockLine = 0x80;   // data register
inline constexpr int kDataLine = 0x08;    // data register
inline constexpr int kEnableLine = 0x01;  // control register; 0 while a frame is open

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
    virtual void Out32(std::int16_t port, std::int16_t value) = 0;
    // What the writes reach, for the operator ("/dev/parport0").
    virtual std::string describe() const = 0;
};

}  // namespace saa1057
