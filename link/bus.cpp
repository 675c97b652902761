#include "bus.hpp"

#include <algorithm>
#include <array>
#include <span>

namespace saa1057 {

namespace {

// Data register writes per bit. A one raises the data line before the clock and drops it
// only after the clock has fallen, so the chip never sees data move under a high clock.
constexpr std::array<std::int16_t, 4> kOneBit{kDataLine, kDataLine | kClockLine, kDataLine, kDataIdle};
constexpr std::array<std::int16_t, 2> kZeroBit{kClockLine, kDataIdle};

// Around the bits: two writes open the frame, three close it and give the load pulse; two
// delays more end the frame.
constexpr std::size_t kFrameOverheadWrites = 5;
constexpr std::size_t kTrailingDelays = 2;

// delay's two empty loops: D rounds, then 10 x D.
constexpr std::int32_t kFirstLoopRounds = 1;
constexpr std::int32_t kSecondLoopRounds = 10;

// Tells the port where a run of writes that belong together begins and ends.
class Framed {
public:
    explicit Framed(PortAccess& port) : port_(port) { port_.frameBegins(); }
    ~Framed() { port_.frameEnds(); }
    Framed(const Framed&) = delete;
    Framed& operator=(const Framed&) = delete;

private:
    PortAccess& port_;
};

}  // namespace

FrameCost frameCost(std::string_view word) {
    const std::size_t ones = static_cast<std::size_t>(std::count(word.begin(), word.end(), '1'));
    const std::size_t bits = word.size() + 1;  // the leading zero
    const std::size_t writes = kFrameOverheadWrites + kZeroBit.size() * (bits - ones) + kOneBit.size() * ones;
    return {writes, writes + kTrailingDelays};
}

std::chrono::nanoseconds nominalDelay(std::int32_t iDelay) {
    return std::max(iDelay, 0) * (kFirstLoopRounds + kSecondLoopRounds) * BusyWait::kRound;
}

std::chrono::nanoseconds nominalFrameTime(std::string_view word, std::int32_t iDelay) {
    return static_cast<std::int64_t>(frameCost(word).delays) * nominalDelay(iDelay);
}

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

Bus::Bus(PortAccess& port, Spinner& spinner) : port_(port), spinner_(spinner) {}

void Bus::delay() {
    Spinner::Mark end;
    if (const std::int32_t rounds = kFirstLoopRounds * iDelay_; rounds > 0) {
        end = spinner_.spin(rounds, end);
    }
    if (const std::int32_t rounds = kSecondLoopRounds * iDelay_; rounds > 0) {
        spinner_.spin(rounds, end);
    }
}

void Bus::Send(std::string sWord) {
    std::string frame;
    frame.reserve(sWord.size() + 1);
    frame += '0';
    frame += sWord;
    writesInFrame_ = 0;
    const Framed framed(port_);
    try {
        shiftOut(frame);
    } catch (const PortError&) {
        if (writesInFrame_ > 0) {
            returnToIdle();
        }
        throw;
    }
}

void Bus::idle() {
    const Framed framed(port_);
    writeIdleLevels(port_);
}

void Bus::shiftOut(const std::string& frame) {
    writeThenDelay(kDataRegister, kDataIdle);
    writeThenDelay(kControlRegister, kControlFrame);
    for (const char bit : frame) {
        const std::span<const std::int16_t> levels =
            bit == '1' ? std::span<const std::int16_t>(kOneBit) : std::span<const std::int16_t>(kZeroBit);
        for (const std::int16_t level : levels) {
            writeThenDelay(kDataRegister, level);
        }
    }
    writeThenDelay(kControlRegister, kControlIdle);
    // The chip loads the shifted word on one more clock pulse outside the frame.
    writeThenDelay(kDataRegister, kClockLine);
    writeThenDelay(kDataRegister, kDataIdle);
    for (std::size_t i = 0; i < kTrailingDelays; ++i) {
        delay();
    }
}

void Bus::writeThenDelay(std::int16_t registerAddress, std::int16_t value) {
    port_.Out32(registerAddress, value);
    ++writesInFrame_;
    delay();
}

void Bus::returnToIdle() noexcept {
    try {
        writeIdleLevels(port_);
    } catch (const PortError&) {
        // The original failure is what the operator needs to hear about.
    }
}

}  // namespace saa1057
