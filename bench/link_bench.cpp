// Send's own cost per port write over the ports, and how closely delay() keeps its nominal
// length.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bus.hpp"
#include "kernel_stand_ins.hpp"
#include "null_port.hpp"
#include "recording_port.hpp"
#ifdef __linux__
#include "signal_hold.hpp"
#endif
#include "virtual_chip.hpp"
#include "words.hpp"

namespace saa1057 {
namespace {

using bench::GpioOverStandIn;
using bench::NullPort;
using bench::PpdevOverStandIn;
using bench::SerialOverStandIn;

void clearBetweenFrames(PortAccess& port) {
    if (auto* recording = dynamic_cast<RecordingPort*>(&port)) {
        recording->clear();  // keeps its capacity: what is measured is the recording, not growth
    }
}

// A frame of word A (17 bits) at D = 0.
template <class Port>
void SendPerWrite(benchmark::State& state) {
    Port port;
    Bus bus(port);  // D = 0
    const std::string word = converD_B(kStartRatio);
    const auto writesPerFrame = static_cast<double>(frameCost(word).writes);
    bus.Send(word);  // a port over a kernel is had at its first write: that is not measured
    clearBetweenFrames(port);
    long callsBefore = 0;
    long breaksBefore = 0;
    if constexpr (requires { port.systemCalls(); }) {
        callsBefore = port.systemCalls();
    }
    if constexpr (requires { port.kernel().breakCalls; }) {
        breaksBefore = port.kernel().breakCalls;
    }
    for (auto _ : state) {
        bus.Send(word);
        clearBetweenFrames(port);
    }
    // Shown in seconds with an SI prefix: "9.7n" is 9.7 ns.
    state.counters["time_per_write"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * writesPerFrame,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if constexpr (requires { port.systemCalls(); }) {
        state.counters["system_calls_per_frame"] =
            static_cast<double>(port.systemCalls() - callsBefore) / static_cast<double>(state.iterations());
        state.counters["writes_per_frame"] = writesPerFrame;
    }
    if constexpr (requires { port.kernel().breakCalls; }) {
        state.counters["break_calls_per_frame"] =
            static_cast<double>(port.kernel().breakCalls - breaksBefore) / static_cast<double>(state.iterations());
    }
}
BENCHMARK_TEMPLATE(SendPerWrite, NullPort);
BENCHMARK_TEMPLATE(SendPerWrite, PpdevOverStandIn);
BENCHMARK_TEMPLATE(SendPerWrite, GpioOverStandIn);
BENCHMARK_TEMPLATE(SendPerWrite, SerialOverStandIn);
BENCHMARK_TEMPLATE(SendPerWrite, RecordingPort);
BENCHMARK_TEMPLATE(SendPerWrite, VirtualChip);

// Measured length of one delay() over its nominal 11 x D rounds.
void DelayAgainstNominal(benchmark::State& state) {
    NullPort port;
    const auto iDelay = static_cast<std::int32_t>(state.range(0));
    Bus bus(port);
    bus.setDelay(iDelay);
    const std::chrono::nanoseconds nominal = nominalDelay(iDelay);
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bus.delay();
        const auto took = std::chrono::steady_clock::now() - start;
        ratios.push_back(std::chrono::duration<double>(took) / nominal);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["median_ratio"] = ratios[ratios.size() / 2];
    state.counters["worst_ratio"] = ratios.back();
    state.counters["best_ratio"] = ratios.front();
    state.counters["nominal_seconds"] = std::chrono::duration<double>(nominal).count();
}
BENCHMARK(DelayAgainstNominal)->Arg(50)->Arg(100)->Arg(1000);

#ifdef __linux__
// What the ppdev port adds to every frame by holding the ending signals, against the bus time of
// the fastest frame of word A (D = 50).
void SignalHoldPerFrame(benchmark::State& state) {
    for (auto _ : state) {
        holdEndingSignals();
        releaseEndingSignals();
    }
    const auto fastestFrame = nominalFrameTime(converD_B(kStartRatio), kBusSpeedRange.lowest);
    state.counters["hold_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["fastest_frame_seconds"] = std::chrono::duration<double>(fastestFrame).count();
}
BENCHMARK(SignalHoldPerFrame);
#endif

}  // namespace
}  // namespace saa1057

BENCHMARK_MAIN();
