#include "bus.hpp"

#include <array>
#include <span>

namespace saa1057 {

namespace {

constexpr std::int16_t kEnableFrame = 0;
constexpr std::int16_t kEnableIdle = 1;
constexpr std::int16_t kLinesLow = 0;
constexpr std::int16_t kClockHigh = 128;

// Data register writes per bit. A one raises the data line before the clock and drops it
// only after the clock has fallen, so the chip never sees data move under a high clock.
constexpr std::array<std::int16_t, 4> kOneBit{8, 136, 8, 0};
constexpr std::array<std::int16_t, 2> kZeroBit{128, 0};

}  // namespace

Spinner::Mark BusyWait::spin(std::int32_t rounds, Mark from) {
    if (rounds <= 0) {
        return from;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = from.value_or(Clock::now()) + rounds * kRound;
    while (Clock::now() < end) {
    }
    return end;
}

BusyWait& busyWait() {
    static BusyWait wait;
    return wait;
}

Bus::Bus(PortAccess& port, const std::int32_t& iDelay, Spinner& spinner)
    : port_(port), iDelay_(iDelay), spinner_(spinner) {}

void Bus::delay() {
    Spinner::Mark end;
    if (const std::int32_t rounds = iDelay_; rounds > 0) {
        end = spinner_.spin(rounds, end);
    }
    if (const std::int32_t rounds = 10 * iDelay_; rounds > 0) {
        spinner_.spin(rounds, end);
    }
}

void Bus::Send(std::string sWord) {
    std::string frame;
    frame.reserve(sWord.size() + 1);
    frame += '0';
    frame += sWord;
    writesInFrame_ = 0;
    try {
        shiftOut(frame);
    } catch (const PortError&) {
        if (writesInFrame_ > 0) {
            returnToIdle();
        }
        throw;
    }
}

void Bus::shiftOut(const std::string& frame) {
    writeThenDelay(kDataRegister, kLinesLow);
    writeThenDelay(kControlRegister, kEnableFrame);
    for (const char bit : frame) {
        const std::span<const std::int16_t> levels =
            bit == '1' ? std::span<const std::int16_t>(kOneBit) : std::span<const std::int16_t>(kZeroBit);
        for (const std::int16_t level : levels) {
            writeThenDelay(kDataRegister, level);
        }
    }
    writeThenDelay(kControlRegister, kEnableIdle);
    // The chip loads the shifted word on one more clock pulse outside the frame.
    writeThenDelay(kDataRegister, kClockHigh);
    writeThenDelay(kDataRegister, kLinesLow);
    delay();
    delay();
}

void Bus::writeThenDelay(std::int16_t port, std::int16_t value) {
    port_.Out32(port, value);
    ++writesInFrame_;
    delay();
}

void Bus::returnToIdle() noexcept {
    try {
        port_.Out32(kDataRegister, kLinesLow);
        port_.Out32(kControlRegister, kEnableIdle);
    } catch (const PortError&) {
        // The original failure is what the operator needs to hear about.
    }
}

}  // namespace saa1057
