#include "startup.hpp"

#include <QApplication>
#include <QMessageBox>
#include <iostream>

#include "bus_monitor.hpp"
#include "form1.hpp"
#include "system_port.hpp"
#include "virtual_chip.hpp"

namespace app {

int runPanel(saa1057::PortAccess& port, QWidget* beside) {
    panel::Form1 form(port, QString::fromStdString("Port: " + port.describe()));
    try {
        form.load();
    } catch (const saa1057::PortError& error) {
        std::cerr << error.what() << '\n';
        QMessageBox::critical(nullptr, panel::Form1::kCaption, QString::fromUtf8(error.what()));
        return 1;
    }
    form.show();
    if (beside != nullptr) {
        beside->setAttribute(Qt::WA_QuitOnClose, false);  // closing the panel ends the program
        beside->move(form.frameGeometry().topRight() + QPoint(16, 0));
        beside->show();
    }
    return QApplication::exec();
}

int runOnPort(const QString& device) {
    const auto port = saa1057::systemPort(device.toStdString());
    return runPanel(*port);
}

int runOnGpio(const saa1057::GpioLines& lines) {
    const auto port = saa1057::gpioPort(lines);
    return runPanel(*port);
}

int runSimulated() {
    saa1057::VirtualChip chip;
    chip.addListener([](const saa1057::FrameReport& frame) {
        std::cout << saa1057::frameLine(frame) << std::endl;  // flushed: a script may be reading
    });
    monitor::BusMonitor busMonitor(chip);
    return runPanel(chip, &busMonitor);
}

}  // namespace app
