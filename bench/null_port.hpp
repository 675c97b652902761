#pragma once
// A port that does nothing, and a spinner that never waits: what is left is our own work.

#include <benchmark/benchmark.h>

#include "bus.hpp"

namespace saa1057::bench {

class NullPort final : public PortAccess {
public:
    void Out32(std::int16_t registerAddress, std::int16_t value) override {
        benchmark::DoNotOptimize(registerAddress);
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

}  // namespace saa1057::bench
