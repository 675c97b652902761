#include "display.hpp"

#include <cstdlib>
#include <iostream>

namespace app {
namespace {

constexpr const char* kWithoutScreen = "or use saa1057-send on a bench without a screen.";

// Qt's notes while it opens the window system: passed on once it has opened it, left out when
// it gives up, since then they only repeat the one plain message.
QtMessageHandler qtHandler = nullptr;
struct Note {
    QtMsgType type;
    QByteArray category;
    QString message;
};
QList<Note> notes;

void whileOpening(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        notes.append({type, context.category, message});
        return;
    }
    const QString display = qEnvironmentVariable("DISPLAY");
    const QString what = display.isEmpty() ? QString("the window system") : "the display " + display;
    const QString reason = notes.isEmpty() ? message.section('\n', 0, 0) : notes.first().message;
    std::cerr << "saa1057-panel: " << what.toStdString() << " does not answer (" << reason.toStdString()
              << "). Check that it is running and that DISPLAY names it, " << kWithoutScreen << '\n';
    std::_Exit(1);
}

}  // namespace

std::optional<std::string> missingDisplay(const PanelOptions& options) {
#if defined(__linux__)
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !options.platformGiven) {
        return std::string("saa1057-panel: there is no display to open the window on (DISPLAY and "
                           "WAYLAND_DISPLAY are not set). Start it from a desktop session, ") +
               kWithoutScreen + '\n';
    }
#endif
    (void)options;
    return std::nullopt;
}

std::unique_ptr<QApplication> openDisplay(int& argc, char** argv) {
    qtHandler = qInstallMessageHandler(whileOpening);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(qtHandler);
    for (const Note& note : std::exchange(notes, {})) {
        qtHandler(note.type, QMessageLogContext(nullptr, 0, nullptr, note.category.constData()), note.message);
    }
    return application;
}

}  // namespace app
