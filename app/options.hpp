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
};

PanelOptions parsePanelArguments(const QStringList& arguments);

}  // namespace app
