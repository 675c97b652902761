#include "startup.hpp"

#include <QApplication>
#include <QMessageBox>
#include <iostream>

#include "bus_monitor.hpp"
#include "form1.hpp"
#include "line_outlet.hpp"
#include "monitor_beside.hpp"
#include "program_name.hpp"
#include "system_port.hpp"
#include "virtual_chip.hpp"

namespace app {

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
        offerMonitor(form, *beside);
    }
    return QApplication::exec();
}

int runOnPort(const saa1057::PortChoice& choice) {
    const auto port = saa1057::portFor(choice);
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
