// The window's own work for one change of the ratio slider, with the bus out of the way (a port
// that does nothing, no waits), against the bus time of the same frame at the default speed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include "form1.hpp"
#include "null_port.hpp"

namespace {

using saa1057::bench::NoWait;
using saa1057::bench::NullPort;

void RatioChangeAgainstBusTime(benchmark::State& state) {
    NullPort port;
    NoWait noWait;
    panel::Form1 form(port, "bench", noWait);
    form.load();
    form.show();
    QApplication::processEvents();
    auto* hscDiv = form.findChild<QScrollBar*>("hscDiv");
    std::int32_t ratio = 10800;
    long writes = 0;
    for (auto _ : state) {
        ratio = ratio == 10800 ? 10810 : 10800;
        const long before = port.writes;
        hscDiv->setValue(ratio);
        if (state.range(0) != 0) QApplication::processEvents();  // and the repaint of what changed
        writes = port.writes - before;
    }
    const double busSeconds =
        std::chrono::duration<double>(saa1057::bench::nominalFrameTime(writes, 100)).count();
    state.counters["bus_time_at_D100"] = busSeconds;
    state.counters["work_per_change"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["work_over_bus"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * busSeconds,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RatioChangeAgainstBusTime)->Arg(0)->Arg(1)->UseRealTime();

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
