// Start-up of the panel as the program starts it: the window built, its load sequence run (the
// first frame sent), the window shown; then it exits. Timed from outside as a whole process.
#include <QApplication>
#include <QTest>

#include "form1.hpp"
#include "null_port.hpp"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    saa1057::bench::NullPort port;
    panel::Form1 form(port, "bench");
    form.load();
    form.show();
    const bool shown = QTest::qWaitForWindowExposed(&form);
    return shown && port.writes > 0 ? 0 : 1;
}
