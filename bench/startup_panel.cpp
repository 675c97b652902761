// The panel's start-up on a port that takes every write, through the same start-up code as
// `saa1057-panel --port`: the window built, its load sequence run (the first frame sent), the
// window shown and the event loop run (quit_when_shown ends it).
#include <QApplication>

#include "null_port.hpp"
#include "startup.hpp"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    saa1057::bench::NullPort port;
    const int status = app::runPanel(port);
    return status == 0 && port.writes > 0 ? 0 : 1;
}
