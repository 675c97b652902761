// The panel's command line, read before any window or port exists.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <poll.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "options.hpp"
#include "run_program.hpp"
#include "saa1057_version.hpp"

namespace app {
namespace {

PanelOptions parse(QStringList arguments) {
    arguments.prepend("saa1057-panel");
    return parsePanelArguments(arguments);
}

TEST(PanelOptions, PickThePort) {
    const PanelOptions none = parse({});
    EXPECT_FALSE(none.exitNow);
    EXPECT_FALSE(none.simulate);
    EXPECT_EQ(none.port.device, "/dev/parport0");
    EXPECT_EQ(parse({"--port", "/dev/parport1"}).port.device, "/dev/parport1");
    EXPECT_EQ(parse({"--port=/dev/parport2"}).port.device, "/dev/parport2");
    EXPECT_TRUE(parse({"--simulate"}).simulate);
    EXPECT_FALSE(none.port.gpio);

    const PanelOptions onGpio = parse({"--gpio", "gpiochip0:GPIO17,GPIO27,!GPIO22"});
    EXPECT_FALSE(onGpio.exitNow);
    EXPECT_FALSE(onGpio.simulate);
    ASSERT_TRUE(onGpio.port.gpio);
    EXPECT_EQ(onGpio.port.gpio->describe(), "gpiochip0: clock GPIO17, data GPIO27, enable !GPIO22");
    EXPECT_EQ(parse({"--gpio=/dev/gpiochip1:4,5,6"}).port.gpio->describe(), "/dev/gpiochip1: clock 4, data 5, enable 6");

    const PanelOptions onSerial = parse({"--serial", "/dev/ttyUSB0"});
    EXPECT_FALSE(onSerial.exitNow) << onSerial.message.toStdString();
    ASSERT_TRUE(onSerial.port.serial);
    EXPECT_FALSE(onSerial.port.gpio);
    EXPECT_EQ(onSerial.port.serial->describe(), "/dev/ttyUSB0: clock !TXD, data !RTS, enable !DTR");
}

// Qt's options, with one dash or two and their values, are left for QApplication.
TEST(PanelOptions, QtsOwnOptionsAreLeftForQt) {
    const PanelOptions simulated =
        parse({"-style", "fusion", "-reverse", "--platform", "offscreen", "--simulate", "-qwindowtitle=bench"});
    EXPECT_FALSE(simulated.exitNow) << simulated.message.toStdString();
    EXPECT_TRUE(simulated.simulate);
    EXPECT_EQ(simulated.platform, "offscreen");
    EXPECT_FALSE(simulated.display);
    const PanelOptions onPort = parse({"--port", "/dev/parport1", "-stylesheet", "bench.qss", "-widgetcount"});
    EXPECT_FALSE(onPort.exitNow) << onPort.message.toStdString();
    EXPECT_EQ(onPort.port.device, "/dev/parport1");
    EXPECT_FALSE(onPort.platform);
    EXPECT_FALSE(onPort.display);
    EXPECT_EQ(parse({"-display", ":1"}).display, ":1");
    EXPECT_EQ(parse({"--display=:2", "-platform=xcb"}).display, ":2");
    EXPECT_EQ(parse({"--display=:2", "-platform=xcb"}).platform, "xcb");
    EXPECT_EQ(parse({"-display", ":1"}).port.device, "/dev/parport0");
}

TEST(PanelOptions, HelpAndVersionExitAtOnceWithSuccess) {
    const PanelOptions help = parse({"--help"});
    EXPECT_TRUE(help.exitNow);
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_TRUE(help.message.startsWith("Usage: saa1057-panel [options]\n")) << help.message.toStdString();
    EXPECT_TRUE(help.message.contains("--simulate"));
    EXPECT_TRUE(help.message.contains("--gpio <CHIP:CLOCK,DATA,ENABLE>"));
    EXPECT_TRUE(help.message.endsWith("\nQt's own options are accepted too, such as -style fusion,\n"
                                      "-platform offscreen and -reverse (see the QApplication and\n"
                                      "QGuiApplication documentation).\n"))
        << help.message.toStdString();
    const PanelOptions version = parse({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.message,
              QString("saa1057-panel %1\n"
                      "Copyright (c) 2026 the saa1057 developers\n"
                      "License MIT: free to use, copy, change and pass on; there is no warranty.\n")
                  .arg(saa1057::kVersion));
}

TEST(PanelOptions, BadOptionsExitWithStatusTwoAndOneMessage) {
    const std::pair<QStringList, QString> cases[] = {
        {{"--bogus"}, "Unknown option \"bogus\"."},
        {{"--\x1b[2Jbogus"}, "Unknown option \"\\x1B[2Jbogus\"."},
        {{"--port"}, "Missing value after '--port'."},
        {{"extra"}, "unexpected argument \"extra\"."},
        {{"\x1b]0;x\x07"}, "unexpected argument \"\\x1B]0;x\\x07\"."},
        {{"--simulate", "--port", "/dev/parport1"}, "give only one of --port, --gpio, --serial and --simulate."},
        {{"--gpio", "gpiochip0:0,1,2", "--port", "/dev/parport1"}, "give only one of --port, --gpio, --serial and --simulate."},
        {{"--simulate", "--gpio", "gpiochip0:0,1,2"}, "give only one of --port, --gpio, --serial and --simulate."},
        {{"--gpio"}, "Missing value after '--gpio'."},
        {{"--serial", "/dev/ttyS0", "--gpio", "gpiochip0:0,1,2"}, "give only one of --port, --gpio, --serial and --simulate."},
        {{"--simulate", "--serial", "/dev/ttyS0"}, "give only one of --port, --gpio, --serial and --simulate."},
        {{"--serial", "/dev/ttyS0:RTS,DTR"},
         "--serial \"/dev/ttyS0:RTS,DTR\": give three lines after the port, DEVICE[:CLOCK,DATA,ENABLE], not 2; such "
         "as /dev/ttyUSB0:!TXD,!RTS,!DTR."},
        {{"--gpio", "gpiochip0:17,17,22"},
         "--gpio \"gpiochip0:17,17,22\": the clock and data lines are both 17; each bus line needs a "
         "line of its own."},
        {{"--gpio", "gpiochip0"},
         "--gpio \"gpiochip0\": give the chip and its three lines as CHIP:CLOCK,DATA,ENABLE, such as "
         "gpiochip0:GPIO17,GPIO27,GPIO22 or gpiochip0:17,27,!22."},
        {{"--gpio", "gpiochip0:0,1,2", "--gpio", "gpiochip1:0,1,2"}, "--gpio is given twice."},
        {{"--gpio", "\x1b[2Jgpiochip0"},
         "--gpio \"\\x1B[2Jgpiochip0\": give the chip and its three lines as CHIP:CLOCK,DATA,ENABLE, "
         "such as gpiochip0:GPIO17,GPIO27,GPIO22 or gpiochip0:17,27,!22."},
        {{"--port", "/dev/parport1", "--port", "/dev/parport2"}, "--port is given twice."},
        {{"--simulate", "--simulate"}, "--simulate is given twice."},
        {{"--port", ""}, "--port needs a ppdev device such as /dev/parport1."},
        {{"--port="}, "--port needs a ppdev device such as /dev/parport1."},
        {{"-style", "fusion", "fusion"}, "unexpected argument \"fusion\"."},
    };
    for (const auto& [arguments, reason] : cases) {
        const PanelOptions options = parse(arguments);
        EXPECT_TRUE(options.exitNow) << reason.toStdString();
        EXPECT_EQ(options.exitStatus, 2) << reason.toStdString();
        EXPECT_EQ(options.message, "saa1057-panel: " + reason + "\n(see saa1057-panel --help)\n");
    }
}

// The program itself, without a display: what it prints and its exit status.
saa1057::testing::ProgramRun runPanel(const std::string& arguments) {
    return saa1057::testing::runProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " SAA1057_PANEL_BINARY " " +
                                        arguments);
}

TEST(PanelProgram, ABadOptionExitsWithTwoBeforeAnyWindowOrPort) {
    EXPECT_EQ(runPanel("--simulate --bogus"),
              (saa1057::testing::ProgramRun{2, "saa1057-panel: Unknown option \"bogus\".\n(see saa1057-panel --help)\n"}));
}

// As the sender does: help or version that did not reach standard output is a failure.
TEST(PanelProgram, SaysWriteErrorAndExitsWithStatusOneWhenStandardOutputFails) {
    const std::pair<const char*, const char*> cases[] = {
        {"--help > /dev/full", "saa1057-panel: write error on standard output: No space left on device\n"},
        {"--version > /dev/full", "saa1057-panel: write error on standard output: No space left on device\n"},
        {"--help >&-", "saa1057-panel: write error on standard output: Bad file descriptor\n"},
    };
    for (const auto& [arguments, message] : cases) {
        // Only standard output is redirected; standard error still reaches the test.
        const saa1057::testing::ProgramRun run =
            saa1057::testing::runProgram(std::string("{ " SAA1057_PANEL_BINARY " ") + arguments + "; }");
        EXPECT_EQ(run, (saa1057::testing::ProgramRun{1, message})) << arguments;
    }
}

TEST(PanelProgram, NoDisplayIsToldPlainly) {
    EXPECT_EQ(runPanel("--simulate"),
              (saa1057::testing::ProgramRun{1, "saa1057-panel: there is no display to open the window on (DISPLAY "
                                       "and WAYLAND_DISPLAY are not set). Start it from a desktop session, "
                                       "or use saa1057-send on a bench without a screen.\n"}));
}

// Local X display `number`'s address in the abstract namespace (no file to leave); its length.
socklen_t displayAddress(const std::string& number, sockaddr_un& address) {
    const std::string name = "/tmp/.X11-unix/X" + number;
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

struct HeldDisplay {
    std::string number;
    int socket = -1;
};

// A display number of the tests' range (support/x_display.sh picks it, as for every test's
// Xvfb), held by this test: its abstract socket bound, so that neither another test run at the
// same time nor an Xvfb takes it meanwhile. With a queue it listens, with room for that many
// connections not yet accepted (Linux lets one more wait than that); without, it refuses every
// connection, as a display where nothing listens.
HeldDisplay holdDisplay(std::optional<int> queue) {
    std::string from;
    for (int tries = 0; tries < 20; ++tries) {
        const saa1057::testing::ProgramRun free =
            saa1057::testing::runProgram("bash -c '. " SAA1057_X_DISPLAY_HELPER " && free_display " + from + "'");
        if (free.status != 0) {
            ADD_FAILURE() << free.out;
            return {};
        }
        const std::string number = free.out.substr(0, free.out.find('\n'));
        const int held = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        const socklen_t length = displayAddress(number, address);
        if (bind(held, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
            if (queue) {
                EXPECT_EQ(listen(held, *queue), 0);
            }
            return {number, held};
        }
        close(held);  // taken since it was found free: the next one
        from = std::to_string(std::stoi(number) + 1);
    }
    ADD_FAILURE() << "no display number of the tests' range could be held";
    return {};
}

// Nothing listens on a display of the tests' range held by this test: Qt gives up, and would abort. The reason is the window system's own, never
// a note of another part of Qt that came before it (the plugin loader's, here; QStandardPaths'
// on XDG_RUNTIME_DIR under sudo).
TEST(PanelProgram, ADisplayThatDoesNotAnswerIsToldPlainly) {
    const HeldDisplay silent = holdDisplay(std::nullopt);
    ASSERT_FALSE(silent.number.empty());
    const std::string display = ":" + silent.number;
    for (const char* before : {"", "QT_DEBUG_PLUGINS=1 "}) {
        EXPECT_EQ(saa1057::testing::runProgram("timeout 20 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=" + display + " " +
                                               before + SAA1057_PANEL_BINARY " --simulate"),
                  (saa1057::testing::ProgramRun{1, "saa1057-panel: the display " + display +
                                                       " does not answer (could not connect to display " + display +
                                                       "). Check that it is running and that DISPLAY names it, or "
                                                       "use saa1057-send on a bench without a screen.\n"}))
            << before;
    }
    close(silent.socket);
}

// DISPLAY and the platform come from outside: a message shows them by the quoting rule, never
// raw bytes that would drive the terminal, and a display name no socket can have is told, not
// copied past the socket address's end.
TEST(PanelProgram, OutsideNamesOfTheWindowSystemAreShownQuotedInOneMessage) {
    const std::string withoutScreen = "or use saa1057-send on a bench without a screen.\n";
    const std::pair<std::string, std::string> cases[] = {
        {"DISPLAY=\":$(printf '9%.0s' $(seq 1 200))\"",
         "saa1057-panel: the display \":999999999999999999999999999999999999999\"... (201 characters) cannot "
         "be a local display: the name of its socket would be 216 bytes long, more than the 107 a socket's "
         "name can hold. Check that DISPLAY names a running X server, such as :0, " + withoutScreen},
        {"DISPLAY=\":$(printf '9%.0s' $(seq 1 92))\"",
         "saa1057-panel: the display \":999999999999999999999999999999999999999\"... (93 characters) cannot "
         "be a local display: the name of its socket would be 108 bytes long, more than the 107 a socket's "
         "name can hold. Check that DISPLAY names a running X server, such as :0, " + withoutScreen},
        {"DISPLAY=\"$(printf ':9\\033[31m7')\"",
         "saa1057-panel: the display \":9\\x1B[31m7\" does not answer (\"could not connect to display "
         ":9\\x1B[31m7\"). Check that it is running and that DISPLAY names it, " + withoutScreen},
    };
    for (const auto& [display, message] : cases) {
        EXPECT_EQ(saa1057::testing::runProgram("env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + display + " " +
                                               SAA1057_PANEL_BINARY " --simulate"),
                  (saa1057::testing::ProgramRun{1, message}))
            << display;
    }
}

// A platform plugin Qt has not got is named as such, not as a display that does not answer.
TEST(PanelProgram, AMissingPlatformPluginIsNamed) {
    const std::pair<std::string, std::string> cases[] = {
        {"QT_QPA_PLATFORM=junk " SAA1057_PANEL_BINARY " --simulate", "\"junk\""},
        {"DISPLAY=:97 " SAA1057_PANEL_BINARY " --simulate -platform \"$(printf 'ju\\033[31mnk')\"", "\"ju\\x1B[31mnk\""},
    };
    for (const auto& [command, shown] : cases) {
        const auto run = saa1057::testing::runProgram("env -u WAYLAND_DISPLAY " + command);
        EXPECT_EQ(run.status, 1) << command;
        const std::string begins = "saa1057-panel: there is no Qt platform plugin " + shown + " (Qt has ";
        const std::string ends = "). Name one of those with -platform or QT_QPA_PLATFORM, or leave both unset "
                                 "for the desktop's own, or use saa1057-send on a bench without a screen.\n";
        EXPECT_EQ(run.out.substr(0, begins.size()), begins) << run.out;
        ASSERT_GE(run.out.size(), ends.size()) << run.out;
        EXPECT_EQ(run.out.substr(run.out.size() - ends.size()), ends) << run.out;
        // Between: the plugins Qt has, which always include the one the tests run on.
        EXPECT_NE(run.out.find("offscreen"), std::string::npos) << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    }
}

// A window system that opens without a screen: Qt's notes say why, then one plain line, where
// Qt would abort at the first window.
TEST(PanelProgram, AWindowSystemWithoutAScreenIsToldPlainly) {
    const auto run = saa1057::testing::runProgram(
        "env -u WAYLAND_DISPLAY -u DISPLAY QT_QPA_PLATFORM=linuxfb:fb=/nonexistent/fb0 timeout 20 " SAA1057_PANEL_BINARY
        " --simulate");
    EXPECT_EQ(run.status, 1) << run.out;
    const std::string ends = "saa1057-panel: the window system has no screen to show the window on. Check that a "
                             "screen is connected and that -platform or QT_QPA_PLATFORM names the one it is on, or "
                             "use saa1057-send on a bench without a screen.\n";
    ASSERT_GE(run.out.size(), ends.size()) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - ends.size()), ends) << run.out;
    EXPECT_NE(run.out.find("Failed to open framebuffer /nonexistent/fb0"), std::string::npos) << run.out;
}

// `before` is what DISPLAY holds before the number: ":" as usual.
std::string panelOnDisplay(const std::string& number, const std::string& before = ":") {
    return "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY='" + before + number + "' timeout 20 " SAA1057_PANEL_BINARY
           " --simulate";
}

// Qt's own options name the window system too: -platform xcb still goes to DISPLAY, and
// -display names the server instead of DISPLAY (here one where nothing listens).
TEST(PanelProgram, AnXServerThatNeverAnswersIsToldPlainlyWhateverNamesIt) {
    const HeldDisplay held = holdDisplay(4);
    const std::string& number = held.number;
    const int server = held.socket;
    const std::string panel = "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 " SAA1057_PANEL_BINARY " --simulate ";
    const std::string commands[] = {
        "DISPLAY=:" + number + " " + panel + "-platform xcb",
        "DISPLAY=:97 " + panel + "-display :" + number,
    };
    for (const std::string& command : commands) {
        EXPECT_EQ(saa1057::testing::runProgram(command),
                  (saa1057::testing::ProgramRun{1, "saa1057-panel: the display :" + number +
                                                       " does not answer (no reply to a connection within 3 s). "
                                                       "Check that it is running and that DISPLAY names it, or use "
                                                       "saa1057-send on a bench without a screen.\n"}))
            << command;
    }
    close(server);
}

// A server that takes the connection and never answers, as a stopped X server does, and one
// whose queue of connections is full as well (a plain connect then waits): Qt would wait for
// either for ever. Xlib and xcb read the display number as C's strtoul does, so a number written
// with a leading 0, + or space names the same server.
TEST(PanelProgram, AnXServerThatNeverAnswersIsToldPlainly) {
    const struct {
        bool queueFull;
        const char* before;
    } cases[] = {{false, ":"}, {true, ":"}, {false, ":0"}, {false, ": "}, {false, "unix:+"}};
    for (const auto& c : cases) {
        const HeldDisplay held = holdDisplay(c.queueFull ? 0 : 4);
        const std::string& number = held.number;
        const int server = held.socket;
        const int waiting = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        const socklen_t length = displayAddress(number, address);
        if (c.queueFull) {
            ASSERT_EQ(connect(waiting, reinterpret_cast<const sockaddr*>(&address), length), 0);
        }
        EXPECT_EQ(saa1057::testing::runProgram(panelOnDisplay(number, c.before)),
                  (saa1057::testing::ProgramRun{1, "saa1057-panel: the display " + std::string(c.before) + number +
                                                       " does not answer (no reply to a connection within 3 s). "
                                                       "Check that it is running and that DISPLAY names it, or use "
                                                       "saa1057-send on a bench without a screen.\n"}))
            << c.before << number << (c.queueFull ? ", queue full" : "");
        close(waiting);
        close(server);
    }
}

// Listens on loopback as TCP display N would (port 6000 + N), N the first free from `first`.
std::pair<int, int> listenAsTcpDisplay(int first) {
    for (int number = first; number < first + 100; ++number) {
        const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && listen(server, 4) == 0) {
            return {server, number};
        }
        close(server);
    }
    ADD_FAILURE() << "no free port for a TCP display from " << 6000 + first;
    return {-1, 0};
}

// A TCP display that takes the connection and never answers, as a dead ssh -X tunnel does:
// Qt would wait in its first read for ever. The panel gives up after its bound on the window
// system's opening, having opened no connection of its own (a request of its own, without the
// tunnel's authorisation, would have ssh print a warning): the one connection is Qt's.
TEST(PanelProgram, ATcpDisplayThatNeverAnswersIsGivenUpAfterFifteenSeconds) {
    const auto [server, number] = listenAsTcpDisplay(400 + getpid() % 200);
    ASSERT_GE(server, 0);
    std::atomic<bool> over{false};
    std::vector<int> clients;
    std::thread x([&, server = server] {
        pollfd waiting{server, POLLIN, 0};
        while (!over) {
            if (poll(&waiting, 1, 50) == 1) {
                clients.push_back(accept4(server, nullptr, nullptr, SOCK_CLOEXEC));  // and says nothing
            }
        }
    });
    const std::string display = "localhost:" + std::to_string(number);
    const auto run = saa1057::testing::runProgram("env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=" + display +
                                                  " timeout 40 " SAA1057_PANEL_BINARY " --simulate");
    over = true;
    x.join();
    EXPECT_EQ(run, (saa1057::testing::ProgramRun{1, "saa1057-panel: the display " + display +
                                                        " does not answer (no reply to a connection within 15 s). "
                                                        "Check that it is running and that DISPLAY names it, or use "
                                                        "saa1057-send on a bench without a screen.\n"}));
    EXPECT_EQ(clients.size(), 1u);
    for (const int client : clients) close(client);
    close(server);
}

// A server that closes each connection at once, as an X server at its limit of clients does:
// the check's request then meets a closed socket, which must be a message, never a death by
// SIGPIPE with nothing said. The close races the request, so the panel runs many times.
TEST(PanelProgram, AServerThatClosesAtOnceIsNeverASilentDeath) {
    const HeldDisplay held = holdDisplay(64);
    const std::string& number = held.number;
    const int server = held.socket;
    std::atomic<bool> over{false};
    std::thread x([&] {
        pollfd waiting{server, POLLIN, 0};
        while (!over) {
            if (poll(&waiting, 1, 50) == 1) {
                close(accept4(server, nullptr, nullptr, SOCK_CLOEXEC));
            }
        }
    });
    const auto run = saa1057::testing::runProgram(
        "for i in $(seq 30); do " + panelOnDisplay(number) + " > /dev/null 2>&1; s=$?; [ $s = 1 ] || echo \"status $s\"; done");
    over = true;
    x.join();
    close(server);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0);
}

// An X server resets when its last client leaves, which holds up the next one (it doubled the
// panel's start on a bare Xvfb): the connection that found the server answering must still be
// open when Qt connects. This server refuses every connection, so that the panel ends.
TEST(PanelProgram, TheDisplayCheckStaysConnectedUntilQtIsIn) {
    const HeldDisplay held = holdDisplay(4);
    const std::string& number = held.number;
    const int server = held.socket;
    std::vector<bool> earlierStillOpen;  // at each connection after the first
    std::thread x([&] {
        std::vector<int> clients;
        pollfd waiting{server, POLLIN, 0};
        while (clients.size() < 2 && poll(&waiting, 1, 20000) == 1) {
            const int client = accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
            if (!clients.empty()) {
                char byte = 0;
                earlierStillOpen.push_back(recv(clients.back(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 &&
                                           errno == EAGAIN);
            }
            clients.push_back(client);
            std::array<char, 12> request{};
            EXPECT_EQ(recv(client, request.data(), request.size(), MSG_WAITALL), 12);
            // Refused: no protocol of this version, reason "nope".
            const std::array<char, 12> refusal{0, 4, 11, 0, 0, 0, 1, 0, 'n', 'o', 'p', 'e'};
            EXPECT_EQ(send(client, refusal.data(), refusal.size(), MSG_NOSIGNAL), 12);
        }
        for (const int client : clients) close(client);
    });
    const auto run = saa1057::testing::runProgram(panelOnDisplay(number));
    x.join();
    close(server);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(earlierStillOpen, std::vector<bool>{true}) << run.out;
}

// With Qt's options the panel starts with no display variable at all: the first frame comes out.
TEST(PanelProgram, QtsOptionsReachQt) {
    const auto run = runPanel("-platform offscreen -style fusion -reverse --simulate & sleep 3; kill $!");
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), "A 0010101000110000 ratio=10800 mhz=108\n") << run.out;
}

}  // namespace
}  // namespace app
