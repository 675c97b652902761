#pragma once
// The three-line serial bus, bit-banged one level change per port write.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "port.hpp"
#include "words.hpp"

namespace saa1057 {

// The bus speed D the operator can choose: 50 is the fastest.
inline constexpr Range kBusSpeedRange{50, 1000};
inline constexpr std::int32_t kStartBusSpeed = 100;

// Waits a number of delay rounds.
class Spinner {
public:
    using Mark = std::optional<std::chrono::steady_clock::time_point>;
    virtual ~Spinner() = default;
    // Waits `rounds` rounds counted from `from` (from now when unset) and returns where the wait
    // ended, so the loops of one delay add up without a clock reading lost between them.
    virtual Mark spin(std::int32_t rounds, Mark from) = 0;
};

// A round lasts a fixed time on the monotonic clock, so a bus speed means the same on every
// machine. Busy: the waits are microseconds, far below what a sleep can promise.
class BusyWait final : public Spinner {
public:
    static constexpr std::chrono::nanoseconds kRound{10};
    Mark spin(std::int32_t rounds, Mark from) override;
};

BusyWait& busyWait();

// What one frame of a word costs: port writes, and delays of 11 x D rounds each.
struct FrameCost {
    std::size_t writes;
    std::size_t delays;
};
FrameCost frameCost(std::string_view word);
// How long the waits of one frame of `word` last at bus speed D.
std::chrono::nanoseconds nominalFrameTime(std::string_view word, std::int32_t iDelay);
// How long one delay() lasts at bus speed D: 11 x D rounds.
std::chrono::nanoseconds nominalDelay(std::int32_t iDelay);

class Bus {
public:
    explicit Bus(PortAccess& port, Spinner& spinner = busyWait());

    // Shifts "0" + sWord into the chip and leaves the lines idle (data 0, control 1).
    // A failed write stops the frame, returns the lines to idle once (best effort) and rethrows.
    // The port hears where the frame begins and ends (PortAccess::frameBegins, frameEnds).
    void Send(std::string sWord);
    // D rounds, then 10 x D rounds; nothing at all for D <= 0. D is read afresh before each loop.
    void delay();
    // Puts the lines at their idle levels at once, without a delay; to the port, a frame too.
    void idle();

    // The bus speed D; 0 (no waits at all) until it is set.
    void setDelay(std::int32_t iDelay) { iDelay_ = iDelay; }
    std::int32_t iDelay() const { return iDelay_; }

private:
    void shiftOut(const std::string& frame);
    void writeThenDelay(std::int16_t registerAddress, std::int16_t value);
    void returnToIdle() noexcept;

    PortAccess& port_;
    Spinner& spinner_;
    std::int32_t iDelay_ = 0;
    int writesInFrame_ = 0;
};

}  // namespace saa1057
