#pragma once

#include <QString>
#include <QStringList>

namespace app {

// What the panel's command line asks for. Read before any window exists, so that a bad option
// ends the program without a display, a window or a port write.
struct PanelOptions {
    bool exitNow = false;  // --help, --version or a bad option: print `message`, exit
    int exitStatus = 0;    // 0 for --help and --version, 2 for a bad option
    QString message;
    bool simulate = false;
    QString device;
    bool windowSystemGiven = false;  // Qt's -platform or -display: Qt opens what they name
};

// Reads our options around Qt's own (-style fusion, -platform offscreen, -reverse, ...), which
// are left in place for QApplication to take.
PanelOptions parsePanelArguments(const QStringList& arguments);

}  // namespace app
