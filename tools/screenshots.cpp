// Makes the README's pictures: the panel and the bus monitor after an operator has sent a word B
// with the 1.25 kHz reference and then tuned to 98.2 MHz on its 12.5 kHz grid, on the virtual chip. Run under a real X server (Xvfb) so that the
// fonts are drawn as a desktop draws them.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <iostream>

#include "bus_monitor.hpp"
#include "form1.hpp"
#include "virtual_chip.hpp"

namespace {

bool save(QWidget& window, const QString& path) {
    if (!window.grab().save(path)) {
        std::cerr << "saa1057-screenshots: cannot write " << path.toStdString() << '\n';
        return false;
    }
    std::cout << path.toStdString() << '\n';
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: saa1057-screenshots FOLDER\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    saa1057::VirtualChip chip;
    monitor::BusMonitor busMonitor(chip);
    panel::Form1 form(chip, "Port: virtual chip");
    form.load();
    form.show();
    busMonitor.show();
    if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowExposed(&busMonitor)) {
        std::cerr << "saa1057-screenshots: the windows were never shown\n";
        return 1;
    }
    QTest::mouseClick(form.findChild<QPushButton*>("cmdREFH"), Qt::LeftButton);
    auto* current = form.findChild<QListWidget*>("lstCurrent");
    current->setCurrentRow(4);
    QTest::mouseClick(form.findChild<QPushButton*>("cmdSend"), Qt::LeftButton);
    form.findChild<QScrollBar*>("hscDiv")->setValue(7856);  // 98.2 MHz in 12.5 kHz steps
    QTest::qWait(200);
    return save(form, folder + "/panel.png") && save(busMonitor, folder + "/monitor.png") ? 0 : 1;
}
