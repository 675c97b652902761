// A sweep's timing: the dwell against its nominal length, counted from the frame's end as the
// sweep marks it, and the frames of a sweep without a dwell against the bus time alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "null_port.hpp"
#include "sweep.hpp"

namespace saa1057 {
namespace {

using bench::NullPort;

// Receiver alignment: 87.5 to 108 MHz in 100 kHz steps.
std::vector<std::int32_t> alignmentPlan() {
    return sweepOfMHzText("87.5:108:0.1", kStartGrid).value;
}

// From the end of each frame, as the sweep read it, to the moment the next one may go.
void DwellAgainstNominal(benchmark::State& state) {
    NullPort port;
    Tuner tuner(port);
    tuner.setBusSpeed(kBusSpeedRange.lowest);
    const std::chrono::milliseconds dwell(state.range(0));
    SweepClock::time_point frameEnd;
    Sweep sweep({alignmentPlan(), dwell, std::nullopt, true}, [&frameEnd] { return frameEnd = SweepClock::now(); });
    std::vector<double> ratios;
    for (auto _ : state) {
        sweep.sendNext(tuner);
        waitUntil(sweep.nextDue(), [] { return false; });
        ratios.push_back(std::chrono::duration<double>(SweepClock::now() - frameEnd) / dwell);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["median_ratio"] = ratios[ratios.size() / 2];
    state.counters["worst_ratio"] = ratios.back();
    state.counters["best_ratio"] = ratios.front();
}
BENCHMARK(DwellAgainstNominal)->Arg(10)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(DwellAgainstNominal)->Arg(50)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(DwellAgainstNominal)->Arg(200)->Iterations(20)->Unit(benchmark::kMillisecond);

// A whole alignment sweep at D = 50 with no dwell, against the waits of its frames alone.
void SweepAgainstBusTime(benchmark::State& state) {
    NullPort port;
    Tuner tuner(port);
    tuner.setBusSpeed(kBusSpeedRange.lowest);
    const std::vector<std::int32_t> ratios = alignmentPlan();
    std::chrono::nanoseconds busTime{0};
    for (const std::int32_t ratio : ratios) {
        busTime += nominalFrameTime(converD_B(ratio), kBusSpeedRange.lowest);
    }
    for (auto _ : state) {
        Sweep sweep({ratios, std::chrono::milliseconds(0), 1, false});
        while (!sweep.done()) {
            sweep.sendNext(tuner);
            waitUntil(sweep.nextDue(), [] { return false; });
        }
    }
    const double frames = static_cast<double>(state.iterations() * ratios.size());
    state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["bus_frames_per_second"] =
        static_cast<double>(ratios.size()) / std::chrono::duration<double>(busTime).count();
    state.counters["frames"] = static_cast<double>(ratios.size());
}
BENCHMARK(SweepAgainstBusTime)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace saa1057

BENCHMARK_MAIN();
