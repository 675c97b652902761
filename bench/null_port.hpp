#pragma once
// A port that does nothing, and a spinner that never waits: what is left is our own work.

#include <benchmark/benchmark.h>

#include "bus.hpp"

namespace saa1057::bench {

class NullPort final : public PortAccess {
public:
    void Out32(std::int16_t port, std::int16_t value) override {
        benchmark::DoNotOptimize(port);
        benchmark::DoNotOptimize(value);
        ++writes;
    }
    std::string describe() const override { return "nothing"; }
    long writes = 0;
};

class NoWait final : public Spinner {
public:
    Mark spin(std::int32_t, Mark from) override { return from; }
};

// The nominal bus time of a frame of `writes` writes at bus speed D: a delay after each write
// and two at the end, 11 x D rounds each.
inline std::chrono::nanoseconds nominalFrameTime(long writes, std::int32_t D) {
    return (writes + 2) * 11 * D * BusyWait::kRound;
}

}  // namespace saa1057::bench
