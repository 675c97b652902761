#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "system_port.hpp"

namespace app {

// What the panel's command line asks for. Read before any window exists, so that a bad option
// ends the program without a display, a window or a port write.
struct PanelOptions {
    bool exitNow = false;  // --help, --version or a bad option: print `message`, exit
    int exitStatus = 0;    // 0 for --help and --version, 2 for a bad option
    QString message;
    bool simulate = false;
    saa1057::PortChoice port;  // the parallel port, GPIO lines or a serial port
    // Qt's -platform and -display, when given: Qt opens what they name, not what the
    // environment says.
    std::optional<QString> platform;
    std::optional<QString> display;
    bool windowSystemGiven() const { return platform || display; }
};

// Reads our options around Qt's own (-style fusion, -platform offscreen, -reverse, ...), which
// are left in place for QApplication to take.
PanelOptions parsePanelArguments(const QStringList& arguments);

}  // namespace app
