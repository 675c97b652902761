// One window's ratio changes with their repaints, for callgrind to count: `repaint_instructions
// panel|bare N` makes N changes after a few to warm the caches, and collects only those N (run it
// with --collect-atstart=no). Outside valgrind it just runs them.
#include <valgrind/callgrind.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "ratio_changes.hpp"

namespace {

constexpr int kWarmUp = 20;

template <typename Window>
void changeAndRepaint(Window& window, int times) {
    for (int i = 0; i < times; ++i) {
        window.change();
        QApplication::processEvents();
    }
}

template <typename Window>
void counted(int times) {
    Window window;
    changeAndRepaint(window, kWarmUp);
    CALLGRIND_TOGGLE_COLLECT;
    changeAndRepaint(window, times);
    CALLGRIND_TOGGLE_COLLECT;
}

}  // namespace

int main(int argc, char** argv) {
    const bool panel = argc == 3 && std::strcmp(argv[1], "panel") == 0;
    const int times = argc == 3 ? std::atoi(argv[2]) : 0;
    if (times <= 0 || (!panel && std::strcmp(argv[1], "bare") != 0)) {
        std::cerr << "usage: repaint_instructions panel|bare CHANGES\n";
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // as panel_bench: the same drawing
    }
    QApplication application(argc, argv);
    if (panel) {
        counted<saa1057::bench::PanelRatioChanges>(times);
    } else {
        counted<saa1057::bench::BareRatioChanges>(times);
    }
    return 0;
}
