#include <QApplication>
#include <iostream>

#include "options.hpp"
#include "saa1057_version.hpp"
#include "startup.hpp"
#include "window_icon.hpp"

namespace {

// Qt aborts with a long plugin message when there is no display; say it plainly instead.
bool haveDisplay() {
#if defined(__linux__)
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName("saa1057-panel");
    QCoreApplication::setApplicationVersion(saa1057::kVersion);
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const app::PanelOptions options = app::parsePanelArguments(arguments);
    if (options.exitNow) {
        (options.exitStatus == 0 ? std::cout : std::cerr) << options.message.toStdString();
        return options.exitStatus;
    }
    if (!haveDisplay()) {
        std::cerr << "saa1057-panel: there is no display to open the window on (DISPLAY and "
                     "WAYLAND_DISPLAY are not set). Start it from a desktop session, or use "
                     "saa1057-send on a bench without a screen.\n";
        return 1;
    }
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(SAA1057_APP_ID);  // the desktop entry, for its icon and name
    QApplication::setWindowIcon(app::windowIcon());
    if (options.simulate) {
        return app::runSimulated();
    }
    return options.gpio ? app::runOnGpio(*options.gpio) : app::runOnPort(options.device);
}
