#include "serial_port.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "bus.hpp"
#include "fake_serial.hpp"
#include "port_message.hpp"

namespace saa1057 {
namespace {

using Calls = std::vector<std::string>;
using testing::FakeSerial;
using testing::messageOfWrite;

SerialPort portOn(FakeSerial& system, const std::string& text) {
    return SerialPort(parseSerialLines(text), system);
}

const Calls kOpened{"open /dev/ttyUSB0", "lock 7", "no hangup 7", "get 7"};

Calls opened(std::initializer_list<std::string> then) {
    Calls calls = kOpened;
    calls.insert(calls.end(), then);
    return calls;
}

// The default mapping: the open has left DTR and RTS asserted (enable and data low), so idle
// only needs the clock's break, which the open may have left either way.
TEST(SerialPort, OpensLocksAndSetsIdleAtTheFirstWriteAndClosesAtTheEnd) {
    FakeSerial system;
    {
        SerialPort port = portOn(system, "/dev/ttyUSB0");
        EXPECT_TRUE(system.calls.empty());
        port.Out32(888, 0);
        port.Out32(890, kControlIdle);
    }
    EXPECT_EQ(system.calls, opened({"break 7 on", "close 7"}));
}

TEST(SerialPort, AFrameWritesOnlyTheOutputsThatChange) {
    FakeSerial system;
    SerialPort port = portOn(system, "/dev/ttyUSB0");
    Bus bus(port);  // no waits: the bus speed starts at 0
    bus.Send("10");
    EXPECT_EQ(system.calls, opened({"break 7 on",    // clock idle: low
                                    "modem 7 RTS",   // enable high (DTR# high): frame open
                                    "break 7 off",   // clock high: the leading 0
                                    "break 7 on",
                                    "modem 7 none",  // data high: the 1
                                    "break 7 off", "break 7 on",
                                    "modem 7 RTS",   // data low
                                    "break 7 off",   // the 0
                                    "break 7 on",
                                    "modem 7 DTR RTS",  // enable low: frame closed
                                    "break 7 off",      // the load pulse
                                    "break 7 on"}));
}

TEST(SerialPort, SetsIdleClockAndDataFirstThenEnableForEachKindOfMapping) {
    const struct {
        const char* mapping;
        unsigned afterOpen;
        Calls idle;
    } cases[] = {
        // RS-232 through resistors and clamps: plain lines, enable on the break.
        {"DTR,RTS,TXD", 3, {"modem 7 none", "break 7 off"}},
        {"!DTR,RTS,TXD", 3, {"modem 7 DTR", "break 7 off"}},
        // Enable on !RTS, kept as the open left it while the clock and data are set.
        {"TXD,DTR,!RTS", 3, {"break 7 off", "modem 7 RTS"}},
        // An earlier program left B0, so the open asserted nothing: enable at frame level until
        // the clock is idle.
        {"!TXD,!RTS,!DTR", 0, {"break 7 on", "modem 7 RTS", "modem 7 DTR RTS"}},
    };
    for (const auto& c : cases) {
        FakeSerial system;
        system.afterOpen = c.afterOpen;
        SerialPort port = portOn(system, std::string("/dev/ttyUSB0:") + c.mapping);
        port.frameBegins();
        port.frameEnds();
        Calls expected = kOpened;
        expected.insert(expected.end(), c.idle.begin(), c.idle.end());
        EXPECT_EQ(system.calls, expected) << c.mapping;
    }
}

// Clock and data on different calls: the data is in place before the clock rises, and stays
// until it has fallen.
TEST(SerialPort, KeepsTheDataStillAroundTheClockEdge) {
    FakeSerial system;
    SerialPort port = portOn(system, "/dev/ttyUSB0:TXD,RTS,!DTR");
    port.Out32(888, 0);
    system.calls.clear();
    port.Out32(888, kClockLine | kDataLine);
    port.Out32(888, 0);
    EXPECT_EQ(system.calls, (Calls{"modem 7 DTR RTS", "break 7 on", "break 7 off", "modem 7 DTR"}));
}

TEST(SerialPort, NamesThePortTheReasonAndTheRemedyForEachFailure) {
    const std::string list = " The serial ports here: /dev/ttyS0, /dev/ttyUSB1; 'saa1057-send --ports' lists "
                             "the serial ports with their names and drivers.";
    const struct {
        int openError;
        int lockError;
        std::string message;
    } cases[] = {
        {ENOENT, 0,
         "/dev/ttyUSB0: No such file or directory. There is no such serial port. A USB-serial adapter "
         "appears as /dev/ttyUSB0 or /dev/ttyACM0 and under /dev/serial/by-id once plugged in; check the "
         "cable and the name." + list},
        {EACCES, 0,
         "/dev/ttyUSB0: Permission denied. Your user may not use this serial port. Add it to the group that "
         "owns the device, usually dialout ('sudo usermod -aG dialout $USER'), then log out and back in. Do "
         "not run this tool as root." + list},
        {EBUSY, 0,
         "/dev/ttyUSB0: Device or resource busy. Another program has this port open, such as a terminal "
         "program, ModemManager or another copy of this tool. Two programs setting its lines corrupt each "
         "other's frames: close the other one and try again." + list},
        {0, EWOULDBLOCK,
         "/dev/ttyUSB0: in use. Another program has this port open, such as a terminal program, "
         "ModemManager or another copy of this tool. Two programs setting its lines corrupt each other's "
         "frames: close the other one and try again." + list},
        {EIO, 0,
         "/dev/ttyUSB0: Input/output error. The port does not answer: a USB adapter being unplugged, or a "
         "ttyS name with no UART behind it. Plug the adapter in again or choose another port." + list},
        {ENOTTY, 0,
         "/dev/ttyUSB0: not a serial port but a pseudo-terminal; it was not opened. Give a serial port such "
         "as /dev/ttyUSB0 or /dev/ttyS0, or a name under /dev/serial/by-id." + list},
    };
    for (const auto& c : cases) {
        FakeSerial system;
        system.ports = {"/dev/ttyS0", "/dev/ttyUSB1"};
        system.openError = c.openError;
        system.lockError = c.lockError;
        SerialPort port = portOn(system, "/dev/ttyUSB0");
        EXPECT_EQ(messageOfWrite(port), c.message);
        for (const std::string& call : system.calls) {
            EXPECT_TRUE(call.rfind("modem", 0) != 0 && call.rfind("break", 0) != 0) << call;
        }
    }
}

// A USB adapter pulled mid-frame: the frame is refused, the port closed, and the next frame
// opens it again and starts from idle.
TEST(SerialPort, AnUnpluggedAdapterStopsTheFrameAndTheNextOneOpensItAgain) {
    FakeSerial system;
    SerialPort port = portOn(system, "/dev/ttyUSB0");
    port.Out32(888, 0);
    system.writesLeft = 1;
    system.writeError = ENODEV;
    port.Out32(890, kControlFrame);
    try {
        port.Out32(888, kClockLine);
        ADD_FAILURE() << "the write was taken";
    } catch (const PortError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "/dev/ttyUSB0: setting the break on TXD failed: No such device. The frame was stopped and not "
                  "sent. Check that the adapter is still plugged in; the next send opens the port again.");
    }
    EXPECT_EQ(system.calls.back(), "close 7");
    system.calls.clear();
    port.Out32(888, 0);
    EXPECT_EQ(system.calls, opened({"break 7 on"}));
}

TEST(SerialPort, FindsANameInDevOrUnderSerialById) {
    EXPECT_EQ(SerialPort::pathOf("/dev/ttyS1"), "/dev/ttyS1");
    EXPECT_EQ(SerialPort::pathOf("./ttyUSB0"), "./ttyUSB0");
    EXPECT_EQ(SerialPort::pathOf("ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(SerialPort::pathOf("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"),
              "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
}

// The real checks, on nodes every machine has: none of them is opened.
TEST(LinuxSerial, RefusesWhatIsNoSerialPortAndSaysWhatItIs) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string pty = ptsname(master);
    char file[] = "/tmp/serial-port-test-XXXXXX";
    const int made = mkstemp(file);
    ASSERT_GE(made, 0);
    ::close(made);
    const struct {
        std::string path;
        std::string kind;
    } cases[] = {
        {pty, "a pseudo-terminal"},
        {"/dev/ptmx", "the pseudo-terminal multiplexer"},
        {"/dev/tty", "/dev/tty, the terminal of whichever program opens it"},
        {"/dev/console", "the system console"},
        {"/dev/null", "a device of the kernel's mem subsystem"},
        {file, "a file"},
    };
    SerialSystem& system = systemSerial();
    for (const auto& c : cases) {
        int fd = 99;
        std::string refused;
        EXPECT_EQ(system.open(c.path, fd, refused), ENOTTY) << c.path;
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(refused, c.kind) << c.path;
    }
    ::unlink(file);
    ::close(master);
}

}  // namespace
}  // namespace saa1057
