#include "display.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "program_name.hpp"
#include "shown.hpp"

#if defined(__linux__)
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstring>
#endif

namespace app {
namespace {

constexpr const char* kWithoutScreen = "or use saa1057-send on a bench without a screen.";

// DISPLAY as a message repeats it: it comes from outside, and Qt's reasons repeat it raw.
std::string displayShown() {
    return saa1057::named(qgetenv("DISPLAY").toStdString(), saa1057::kShownLength);
}

std::string notAnswering(const QString& reason) {
    const std::string what = qEnvironmentVariableIsEmpty("DISPLAY") ? "the window system" : "the display " + displayShown();
    return kSaidBy + what + " does not answer (" + saa1057::named(reason.toStdString()) +
           "). Check that it is running and that DISPLAY names it, " + kWithoutScreen + '\n';
}

// Qt's notes for a platform plugin it has not got, and for one it has but could not start.
constexpr const char* kPluginNotFound = "Could not find the Qt platform plugin \"";
constexpr const char* kPluginFoundButFailed = "even though it was found";
constexpr const char* kPluginsAvailable = "Available platform plugins are: ";

// Qt's notes while it opens the window system: passed on once it has opened it, left out when
// it gives up, since then they only repeat the one plain message.
QtMessageHandler qtHandler = nullptr;
struct Note {
    QtMsgType type;
    QByteArray category;
    QString message;
};
QList<Note> notes;

bool noted(const char* part) {
    return std::any_of(notes.begin(), notes.end(), [part](const Note& note) { return note.message.contains(part); });
}

// -platform or QT_QPA_PLATFORM named a plugin this Qt lacks. Qt's own last words only say that
// no plugin could be started, which would read as a display that does not answer.
std::optional<std::string> missingPlugin(const QString& fatal) {
    const auto missing = std::find_if(notes.begin(), notes.end(), [](const Note& note) {
        return note.category == "qt.qpa.plugin" && note.message.startsWith(kPluginNotFound);
    });
    if (missing == notes.end() || noted(kPluginFoundButFailed)) {
        return std::nullopt;
    }
    // Qt's note: Could not find the Qt platform plugin "NAME" in "FOLDER"
    const QString name = missing->message.mid(QString(kPluginNotFound).size()).section("\" in \"", 0, -2);
    QString available = fatal.section(kPluginsAvailable, 1).trimmed();
    if (available.endsWith('.')) {
        available.chop(1);
    }
    return kSaidBy + "there is no Qt platform plugin " + saa1057::quoted(name.toStdString()) +
           " (Qt has " + saa1057::named(available.toStdString()) +
           "). Name one of those with -platform or QT_QPA_PLATFORM, or leave both unset for the "
           "desktop's own, " + kWithoutScreen + '\n';
}

void whileOpening(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        notes.append({type, context.category, message});
        return;
    }
    std::cerr << missingPlugin(message).value_or(
        notAnswering(notes.isEmpty() ? message.section('\n', 0, 0) : notes.first().message));
    std::_Exit(1);
}

#if defined(__linux__)
// How long a local X server may take to answer a new connection. One that is stopped never
// does, and Qt would wait for it for ever.
constexpr int kAnswerLimitMs = 3000;

// The X connection set-up: little-endian, protocol 11.0, no authorisation. Any reply, even a
// refusal, shows that the server answers.
constexpr std::array<char, 12> kSetUpRequest{'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// A local display's socket; the abstract name is the same with a 0 byte before it.
std::string socketPath(const QString& number) {
    return "/tmp/.X11-unix/X" + number.toStdString();
}

// The longest socket path that fits a socket address both ways: after the abstract name's 0
// byte, and before the file name's closing one.
constexpr std::size_t kLongestSocketPath = sizeof(sockaddr_un::sun_path) - 1;

// Connects to a local display's socket the way Xlib and xcb do: the abstract name first, then
// the file; `path` is at most kLongestSocketPath long. -1 when neither takes the connection
// (Qt then says why itself).
int connectLocal(const std::string& path) {
    for (const bool abstract : {true, false}) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
        if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
            return fd;
        }
        if (fd >= 0) {
            close(fd);
        }
    }
    return -1;
}

// The connection that found the server answering, kept until Qt has its own: an X server with
// no other client resets itself when its last one leaves, which would hold Qt up.
int answeredProbe = -1;

// A local display ("host" empty or "unix") whose server takes the connection but never answers.
std::optional<std::string> silentLocalServer() {
    const QString display = qEnvironmentVariable("DISPLAY");
    const QString host = display.section(':', 0, 0);
    const QString number = display.section(':', 1).section('.', 0, 0);
    if ((!host.isEmpty() && host != "unix") || number.isEmpty()) {
        return std::nullopt;
    }
    const std::string path = socketPath(number);
    if (path.size() > kLongestSocketPath) {
        return kSaidBy + "the display " + displayShown() + " cannot be a local display: the name of its socket would be " +
               std::to_string(path.size()) + " bytes long, more than the " + std::to_string(kLongestSocketPath) +
               " a socket's name can hold. Check that DISPLAY names a running X server, such as :0, " +
               kWithoutScreen + '\n';
    }
    const int fd = connectLocal(path);
    if (fd < 0) {
        return std::nullopt;
    }
    pollfd reply{fd, POLLIN, 0};
    const bool answered = write(fd, kSetUpRequest.data(), kSetUpRequest.size()) ==
                              static_cast<ssize_t>(kSetUpRequest.size()) &&
                          poll(&reply, 1, kAnswerLimitMs) > 0;
    if (answered) {
        answeredProbe = fd;
        return std::nullopt;
    }
    close(fd);
    return notAnswering(QString("no reply to a connection within %1 s").arg(kAnswerLimitMs / 1000));
}

// Qt goes to the X server unless told another window system.
bool goesToX(const PanelOptions& options) {
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    return !options.windowSystemGiven && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           !qEnvironmentVariableIsEmpty("DISPLAY") && (platform.isEmpty() || platform.startsWith("xcb"));
}
#endif

}  // namespace

std::optional<std::string> missingDisplay(const PanelOptions& options) {
#if defined(__linux__)
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !options.windowSystemGiven) {
        return kSaidBy + "there is no display to open the window on (DISPLAY and "
                         "WAYLAND_DISPLAY are not set). Start it from a desktop session, " +
               kWithoutScreen + '\n';
    }
    if (goesToX(options)) {
        return silentLocalServer();
    }
#endif
    (void)options;
    return std::nullopt;
}

std::unique_ptr<QApplication> openDisplay(int& argc, char** argv) {
    qtHandler = qInstallMessageHandler(whileOpening);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(qtHandler);
#if defined(__linux__)
    if (answeredProbe >= 0) {
        close(std::exchange(answeredProbe, -1));
    }
#endif
    for (const Note& note : std::exchange(notes, {})) {
        qtHandler(note.type, QMessageLogContext(nullptr, 0, nullptr, note.category.constData()), note.message);
    }
    return application;
}

}  // namespace app
