#include "startup.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>
#include <iostream>

#include "bus_monitor.hpp"
#include "form1.hpp"
#include "line_outlet.hpp"
#include "program_name.hpp"
#include "system_port.hpp"
#include "virtual_chip.hpp"

namespace app {

namespace {

constexpr int kGap = 16;  // between the panel and the window beside it

// `start` moved as little as needed to put [start, start + length) inside [low, high).
int keptWithin(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length));
}

}  // namespace

QPoint placeBeside(const QRect& panel, const QSize& size, const QRect& available) {
    const int right = panel.x() + panel.width() + kGap;
    const int left = panel.x() - kGap - size.width();
    const int availableEnd = available.x() + available.width();
    int x = right;
    if (right + size.width() > availableEnd) {
        x = left >= available.x() ? left : keptWithin(right, size.width(), available.x(), availableEnd);
    }
    const int y = keptWithin(panel.y(), size.height(), available.y(), available.y() + available.height());
    return {x, y};
}

void showBeside(const QWidget& panel, QWidget& beside) {
    if (!beside.testAttribute(Qt::WA_Resized)) {
        beside.adjustSize();  // the size it will be shown at
    }
    // Before it is shown the window has no frame of its own yet; the panel's is the same kind.
    const QSize frame = panel.frameGeometry().size() - panel.size();
    const QRect available = panel.screen()->availableGeometry();
    beside.move(placeBeside(panel.frameGeometry(), beside.size() + frame, available));
    beside.show();
}

int runPanel(saa1057::PortAccess& port, QWidget* beside) {
    panel::Form1 form(port, QString::fromStdString("Port: " + port.describe()));
    try {
        form.load();
    } catch (const saa1057::PortError& error) {
        std::cerr << kSaidBy << error.what() << '\n';
        QMessageBox::critical(nullptr, panel::Form1::kCaption, QString::fromUtf8(error.what()));
        return 1;
    }
    form.show();
    if (beside != nullptr) {
        beside->setAttribute(Qt::WA_QuitOnClose, false);  // closing the panel ends the program
        showBeside(form, *beside);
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

namespace {

// Frame lines waiting for a slow reader of standard output, and how long a reader that has
// stopped is waited for once the window has closed.
constexpr std::size_t kWaitingLines = 10000;
constexpr std::chrono::milliseconds kReaderLimit(1000);
constexpr int kStandardOutput = 1;

}  // namespace

int runSimulated() {
    LineOutlet lines(kStandardOutput, kWaitingLines);  // a line as soon as its frame is in
    saa1057::VirtualChip chip;
    chip.addListener([&lines](const saa1057::FrameReport& frame) { lines.push(saa1057::frameLine(frame)); });
    monitor::BusMonitor busMonitor(chip);
    const int status = runPanel(chip, &busMonitor);
    if (const std::size_t dropped = lines.finish(kReaderLimit)) {
        std::cerr << kSaidBy << dropped
                  << " frame lines could not be written to standard output (nothing read it, or it "
                     "refused them) and were dropped.\n";
    }
    return status;
}

}  // namespace app
