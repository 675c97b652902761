#include "display.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "program_name.hpp"
#include "watchdog.hpp"
#include "quoting.hpp"

#if defined(__linux__)
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#endif

namespace app {
namespace {

constexpr const char* kWithoutScreen = "or use saa1057-send on a bench without a screen.";

// Qt's -display, which names the X display instead of DISPLAY; kept by missingDisplay, which
// runs before Qt is tried.
std::optional<QString> displayOption;

QString displayName() {
    return displayOption.value_or(qEnvironmentVariable("DISPLAY"));
}

// The display as a message repeats it: it comes from outside, and Qt's reasons repeat it raw.
std::string displayShown() {
    return saa1057::named(displayName().toStdString(), saa1057::kShownLength);
}

std::string notAnswering(const QString& reason) {
    const std::string what = displayName().isEmpty() ? "the window system" : "the display " + displayShown();
    return kSaidBy + what + " does not answer (" + saa1057::named(reason.toStdString()) +
           "). Check that it is running and that DISPLAY names it, " + kWithoutScreen + '\n';
}

QString noReplyWithin(long long seconds) {
    return QString("no reply to a connection within %1 s").arg(seconds);
}

// How long the window system may take to open. One that takes the connection and never
// answers (a dead ssh -X tunnel to a TCP display) would hold Qt in its first read for ever.
// Nothing is sent to it to find out: a request without the tunnel's authorisation would have
// ssh print a warning on the operator's terminal.
constexpr std::chrono::seconds kOpeningLimit{15};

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

// Why the window system could not be opened: its plugin's own first note (qt.qpa.xcb: could
// not connect to display :0), else Qt's last words. Never a note of another part of Qt that
// merely came first: QStandardPaths on XDG_RUNTIME_DIR (common under sudo), the plugin loader.
QString reasonOf(const QString& fatal) {
    const auto platform = std::find_if(notes.begin(), notes.end(), [](const Note& note) {
        return note.category.startsWith("qt.qpa.") && note.category != "qt.qpa.plugin";
    });
    return platform != notes.end() ? platform->message : fatal.section('\n', 0, 0);
}

void whileOpening(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        notes.append({type, context.category, message});
        return;
    }
    std::cerr << missingPlugin(message).value_or(notAnswering(reasonOf(message)));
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
std::string socketPath(const std::string& number) {
    return "/tmp/.X11-unix/X" + number;
}

// The display number as Xlib and xcb read it, with C's strtoul: ":07", ": 7" and ":+7" are all
// display 7. None where they read none (Qt then says why itself).
std::optional<unsigned long> displayNumber(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const unsigned long number = std::strtoul(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || text.find('-') != std::string::npos) {
        return std::nullopt;
    }
    return number;
}

// The longest socket path that fits a socket address both ways: after the abstract name's 0
// byte, and before the file name's closing one.
constexpr std::size_t kLongestSocketPath = sizeof(sockaddr_un::sun_path) - 1;

// What a connect to a local display's socket came to.
struct LocalConnection {
    int fd = -1;              // connected, or -1
    bool queueFull = false;   // the server's queue of connections stayed full for the limit
};

// Connects to a local display's socket the way Xlib and xcb do: the abstract name first, then
// the file; `path` is at most kLongestSocketPath long. No fd when neither takes the connection
// (Qt then says why itself). The wait for room in the server's queue is bounded: a stopped
// server with a full queue keeps a plain connect, and Qt's own after it, waiting for ever.
LocalConnection connectLocal(const std::string& path) {
    const timeval limit{kAnswerLimitMs / 1000, 0};
    for (const bool abstract : {true, false}) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            continue;
        }
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
            return {fd, false};
        }
        const bool full = errno == EAGAIN;
        close(fd);
        if (full) {
            return {-1, true};
        }
    }
    return {};
}

// The connection that found the server answering, kept until Qt has its own: an X server with
// no other client resets itself when its last one leaves, which would hold Qt up.
int answeredProbe = -1;

// A local display ("host" empty or "unix") whose server takes the connection but never answers.
std::optional<std::string> silentLocalServer() {
    const QString display = displayName();
    const QString host = display.section(':', 0, 0);
    const std::string number = display.section(':', 1).section('.', 0, 0).toStdString();
    if ((!host.isEmpty() && host != "unix") || number.empty()) {
        return std::nullopt;
    }
    const std::string path = socketPath(number);
    if (path.size() > kLongestSocketPath) {
        return kSaidBy + "the display " + displayShown() + " cannot be a local display: the name of its socket would be " +
               std::to_string(path.size()) + " bytes long, more than the " + std::to_string(kLongestSocketPath) +
               " a socket's name can hold. Check that DISPLAY names a running X server, such as :0, " +
               kWithoutScreen + '\n';
    }
    const std::optional<unsigned long> read = displayNumber(number);
    if (!read) {
        return std::nullopt;
    }
    const LocalConnection connection = connectLocal(socketPath(std::to_string(*read)));
    const int fd = connection.fd;
    if (fd < 0 && !connection.queueFull) {
        return std::nullopt;
    }
    // A server may close at once (one at its limit of clients does): the request then meets a
    // closed socket, which is an answer too, and must not end us by SIGPIPE. Qt says why.
    pollfd reply{fd, POLLIN, 0};
    const auto sent = fd < 0 ? -1 : send(fd, kSetUpRequest.data(), kSetUpRequest.size(), MSG_NOSIGNAL);
    const bool closed = sent < 0 && (errno == EPIPE || errno == ECONNRESET);
    const bool answered = closed || (sent == static_cast<ssize_t>(kSetUpRequest.size()) && poll(&reply, 1, kAnswerLimitMs) > 0);
    if (answered) {
        answeredProbe = fd;
        return std::nullopt;
    }
    if (fd >= 0) {
        close(fd);
    }
    return notAnswering(noReplyWithin(kAnswerLimitMs / 1000));
}

// Qt goes to the X server unless told another window system: by -platform or
// QT_QPA_PLATFORM (first in a list; one with arguments of its own is left to Qt), or by a
// Wayland session.
bool goesToX(const PanelOptions& options) {
    const QString platform = options.platform.value_or(qEnvironmentVariable("QT_QPA_PLATFORM"));
    const bool toX = platform.isEmpty() ? qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                        : platform.section(';', 0, 0) == "xcb";
    return toX && !displayName().isEmpty();
}
#endif

}  // namespace

std::optional<std::string> missingDisplay(const PanelOptions& options) {
    displayOption = options.display;
#if defined(__linux__)
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !options.windowSystemGiven()) {
        return kSaidBy + "there is no display to open the window on (DISPLAY and "
                         "WAYLAND_DISPLAY are not set). Start it from a desktop session, " +
               kWithoutScreen + '\n';
    }
    if (goesToX(options)) {
        return silentLocalServer();
    }
#endif
    return std::nullopt;
}

std::unique_ptr<QApplication> openDisplay(int& argc, char** argv) {
    qtHandler = qInstallMessageHandler(whileOpening);
    // xcb writes without MSG_NOSIGNAL: a server that closes the connection at once (one at its
    // limit of clients) would end us by SIGPIPE with nothing said, where Qt would say it.
    const auto pipeAction = std::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<QApplication> application;
    {
        // Qt cannot be asked to give up, so the end comes from a thread of its own.
        const saa1057::Watchdog watchdog(kOpeningLimit, [] {
            std::cerr << notAnswering(noReplyWithin(kOpeningLimit.count())) << std::flush;
            std::_Exit(1);
        });
        application = std::make_unique<QApplication>(argc, argv);
    }
    std::signal(SIGPIPE, pipeAction);
    qInstallMessageHandler(qtHandler);
#if defined(__linux__)
    if (answeredProbe >= 0) {
        close(std::exchange(answeredProbe, -1));
    }
#endif
    for (const Note& note : std::exchange(notes, {})) {
        qtHandler(note.type, QMessageLogContext(nullptr, 0, nullptr, note.category.constData()), note.message);
    }
    // Opened without a screen (linuxfb without a framebuffer, whose notes above say why): Qt
    // would abort at the first window.
    if (QGuiApplication::screens().isEmpty()) {
        std::cerr << kSaidBy << "the window system has no screen to show the window on. Check that a screen is "
                                "connected and that -platform or QT_QPA_PLATFORM names the one it is on, "
                  << kWithoutScreen << '\n';
        std::exit(1);
    }
    return application;
}

}  // namespace app
