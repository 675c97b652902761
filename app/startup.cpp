#include "startup.hpp"

#include <QApplication>
#include <QMessageBox>
#include <iostream>

#include "bus_monitor.hpp"
#include "form1.hpp"
#include "frame_lines.hpp"
#include "monitor_beside.hpp"
#include "plain_text.hpp"
#include "program_name.hpp"
#include "system_port.hpp"
#include "virtual_chip.hpp"
#include "window_icon.hpp"

namespace app {
namespace {

// The program's icon, given once the panel's window is made: Qt gives a window that it makes
// while the application has an icon that icon twice, each time with every size converted for the
// X server.
void giveIcon(QWidget& panel) {
    panel.winId();
    QApplication::setWindowIcon(windowIcon());
}

}  // namespace

int runPanel(saa1057::PortAccess& port, QWidget* beside) {
    panel::Form1 form(port, QString::fromStdString("Port: " + port.describe()));
    giveIcon(form);
    try {
        form.load();
    } catch (const saa1057::PortError& error) {
        std::cerr << kSaidBy << error.what() << '\n';
        panel::showMessage(nullptr, QMessageBox::Critical, QString::fromUtf8(error.what()));
        return 1;
    }
    form.show();
    if (beside != nullptr) {
        beside->setAttribute(Qt::WA_QuitOnClose, false);  // closing the panel ends the program
        showBeside(form, *beside);
        offerMonitor(form, *beside);
    }
    return QApplication::exec();
}

int runOnPort(const saa1057::PortChoice& choice) {
    const auto port = saa1057::portFor(choice);
    return runPanel(*port);
}

int runSimulated() {
    saa1057::VirtualChip chip;
    saa1057::FrameLines lines(chip);  // a line as soon as its frame is in
    monitor::BusMonitor busMonitor(chip);
    const int status = runPanel(chip, &busMonitor);
    lines.finish(std::cerr, kSaidBy);
    return status;
}

}  // namespace app
