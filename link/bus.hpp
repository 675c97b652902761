#pragma once
// The three-line serial bus, bit-banged one level change per port write.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "port.hpp"

namespace saa1057 {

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

class Bus {
public:
    // iDelay is read afresh at every delay, so a new bus speed applies from the next delay on.
    Bus(PortAccess& port, const std::int32_t& iDelay, Spinner& spinner = busyWait());

    // Shifts "0" + sWord into the chip and leaves the lines idle (data 0, control 1).
    // A failed write stops the frame, returns the lines to idle once (best effort) and rethrows.
    void Send(std::string sWord);
    // D rounds, then 10 x D rounds; nothing at all for D <= 0.
    void delay();

private:
    void shiftOut(const std::string& frame);
    void writeThenDelay(std::int16_t port, std::int16_t value);
    void returnToIdle() noexcept;

    PortAccess& port_;
    const std::int32_t& iDelay_;
    Spinner& spinner_;
    int writesInFrame_ = 0;
};

}  // namespace saa1057
