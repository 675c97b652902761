#include <QApplication>
#include <iostream>

#include "options.hpp"
#include "startup.hpp"

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName("saa1057-panel");
    QCoreApplication::setApplicationVersion(SAA1057_VERSION);
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const app::PanelOptions options = app::parsePanelArguments(arguments);
    if (options.exitNow) {
        (options.exitStatus == 0 ? std::cout : std::cerr) << options.message.toStdString();
        return options.exitStatus;
    }
    QApplication application(argc, argv);
    return options.simulate ? app::runSimulated() : app::runOnPort(options.device);
}
