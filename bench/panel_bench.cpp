// The window's own work for one change of the ratio slider, with the bus out of the way (a port
// that does nothing, no waits), against the bus time of the same frame at the default speed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <array>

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
    const std::array<std::int32_t, 2> ratios{saa1057::kStartRatio, saa1057::kStartRatio + 10};
    std::size_t next = 1;
    for (auto _ : state) {
        hscDiv->setValue(ratios[next]);
        next = 1 - next;
        if (state.range(0) != 0) QApplication::processEvents();  // and the repaint of what changed
    }
    // The two words alternate, so the yardstick is their mean frame time, whatever the count.
    double busSeconds = 0;
    for (const std::int32_t ratio : ratios) {
        busSeconds += std::chrono::duration<double>(
                          saa1057::nominalFrameTime(saa1057::converD_B(ratio), saa1057::kStartBusSpeed))
                          .count() / ratios.size();
    }
    state.counters["bus_time_at_D100"] = busSeconds;
    state.counters["work_per_change"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["work_over_bus"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * busSeconds,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RatioChangeAgainstBusTime)->Arg(0)->Arg(1)->UseRealTime();

// The yardstick for the repaint: a bare window of the same size whose four displays change the
// same way, with nothing of ours in it.
void BareWindowRepaint(benchmark::State& state) {
    QWidget window;
    window.resize(339, 363);
    auto* frequency = new QLineEdit(&window);
    frequency->setGeometry(68, 28, 73, 25);
    auto* ratioText = new QLineEdit(&window);
    ratioText->setGeometry(200, 80, 49, 25);
    auto* word = new QLineEdit(&window);
    word->setGeometry(36, 80, 141, 25);
    auto* slider = new QScrollBar(Qt::Horizontal, &window);
    slider->setGeometry(44, 60, 141, 13);
    slider->setRange(7370, 13070);
    window.show();
    QApplication::processEvents();
    int ratio = 10800;
    for (auto _ : state) {
        ratio = ratio == 10800 ? 10810 : 10800;
        slider->setValue(ratio);
        frequency->setText(QString::number(ratio / 100.0));
        ratioText->setText(QString::number(ratio));
        word->setText(QString::number(ratio, 2));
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
