// The window's own work for one change of the ratio slider, with the bus out of the way (a port
// that does nothing, no waits), against the bus time of the same frame at the default speed.
#include <benchmark/benchmark.h>

#include "ratio_changes.hpp"

namespace {

using saa1057::bench::BareRatioChanges;
using saa1057::bench::kChangedRatios;
using saa1057::bench::PanelRatioChanges;

void RatioChangeAgainstBusTime(benchmark::State& state) {
    PanelRatioChanges panel;
    for (auto _ : state) {
        panel.change();
        if (state.range(0) != 0) QApplication::processEvents();  // and the repaint of what changed
    }
    // The two words alternate, so the yardstick is their mean frame time, whatever the count.
    double busSeconds = 0;
    for (const std::int32_t ratio : kChangedRatios) {
        busSeconds += std::chrono::duration<double>(
                          saa1057::nominalFrameTime(saa1057::converD_B(ratio), saa1057::kStartBusSpeed))
                          .count() / kChangedRatios.size();
    }
    state.counters["bus_time_at_D100"] = busSeconds;
    state.counters["work_per_change"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["work_over_bus"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * busSeconds,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RatioChangeAgainstBusTime)->Arg(0)->Arg(1)->UseRealTime();

// The yardstick for the repaint: the bare panel, its four displays changed the same way.
void BareWindowRepaint(benchmark::State& state) {
    BareRatioChanges bare;
    for (auto _ : state) {
        bare.change();
        QApplication::processEvents();
    }
}
BENCHMARK(BareWindowRepaint)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
