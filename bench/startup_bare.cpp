// The yardsticks for the panel's start-up (bare_windows.hpp), shown, and the event loop run
// (quit_when_shown ends it). With "two", the bus monitor's window beside the panel's.
#include <QApplication>
#include <cstring>
#include <memory>

#include "bare_windows.hpp"

using saa1057::bench::buildMonitor;
using saa1057::bench::buildPanel;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget panel;
    buildPanel(panel);
    panel.show();
    std::unique_ptr<QWidget> monitor;
    if (argc > 1 && std::strcmp(argv[1], "two") == 0) {
        monitor = std::make_unique<QWidget>();
        buildMonitor(*monitor);
        monitor->move(panel.frameGeometry().topRight() + QPoint(16, 0));
        monitor->show();
    }
    return QApplication::exec();
}
