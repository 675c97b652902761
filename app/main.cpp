#include <iostream>

#include "display.hpp"
#include "options.hpp"
#include "program_name.hpp"
#include "saa1057_version.hpp"
#include "standard_output.hpp"
#include "startup.hpp"

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(app::kProgramName);
    QCoreApplication::setApplicationVersion(saa1057::kVersion);
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const app::PanelOptions options = app::parsePanelArguments(arguments);
    if (options.exitNow) {
        (options.exitStatus == 0 ? std::cout : std::cerr) << options.message.toStdString();
        if (const auto lost = saa1057::standardOutputLost()) {
            std::cerr << app::kSaidBy << *lost << '\n';
            return 1;
        }
        return options.exitStatus;
    }
    if (const auto missing = app::missingDisplay(options)) {
        std::cerr << *missing;
        return 1;
    }
    const auto application = app::openDisplay(argc, argv);
    QGuiApplication::setDesktopFileName(SAA1057_APP_ID);  // the desktop entry, for its icon and name
    if (options.simulate) {
        return app::runSimulated();
    }
    return app::runOnPort(options.port);
}
