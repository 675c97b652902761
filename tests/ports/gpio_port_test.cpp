#include "gpio_port.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "bus.hpp"
#include "checked_open.hpp"
#include "fake_gpio.hpp"
#include "port_message.hpp"

namespace saa1057 {
namespace {

using testing::Calls;
using testing::FakeChip;
using testing::FakeGpio;
using testing::kLinesFd;
using testing::messageOfWrite;
using testing::pl061;
using testing::raspberryPi;
using testing::raspberryPi5;

GpioPort portOn(FakeGpio& system, const std::string& text) {
    return GpioPort(parseGpioLines(text), system);
}

TEST(GpioPort, RequestsTheThreeLinesAtIdleAtTheFirstWriteAndReleasesThemAtTheEnd) {
    FakeGpio system;
    system.chips = {pl061()};
    {
        GpioPort port = portOn(system, "gpiochip0:0,1,2");
        EXPECT_TRUE(system.calls.empty());
        port.Out32(888, 0);
        port.Out32(890, 0);
    }
    EXPECT_EQ(system.calls, (Calls{"open /dev/gpiochip0", "chipinfo 5",
                                   "request 5 lines 0 1 2 values 0x0 pull-down 0x7 pull-up 0x0 as saa1057", "close 5",
                                   "set 9 mask 0x3 bits 0x0", "set 9 mask 0x4 bits 0x4", "close 9"}));
    FakeGpio untouched;
    { GpioPort port = portOn(untouched, "gpiochip0:0,1,2"); }
    EXPECT_TRUE(untouched.calls.empty());
}

// Every write is one SET_VALUES of the register's own lines, never a read of the others.
TEST(GpioPort, AFrameIsOneSetValuesPerWriteWithThatRegistersLinesOnly) {
    FakeGpio system;
    system.chips = {pl061()};
    GpioPort port = portOn(system, "/dev/gpiochip0:4,5,6");
    Bus bus(port);  // no waits: the bus speed starts at 0
    bus.Send("10");
    EXPECT_EQ(system.calls, (Calls{"open /dev/gpiochip0", "chipinfo 5",
                                   "request 5 lines 4 5 6 values 0x0 pull-down 0x7 pull-up 0x0 as saa1057", "close 5",
                                   "set 9 mask 0x3 bits 0x0",    // data 0
                                   "set 9 mask 0x4 bits 0x4",    // enable: frame open
                                   "set 9 mask 0x3 bits 0x1",    // clock high: the leading 0
                                   "set 9 mask 0x3 bits 0x0",
                                   "set 9 mask 0x3 bits 0x2",    // data high: the 1
                                   "set 9 mask 0x3 bits 0x3",
                                   "set 9 mask 0x3 bits 0x2",
                                   "set 9 mask 0x3 bits 0x0",
                                   "set 9 mask 0x3 bits 0x1",    // the 0
                                   "set 9 mask 0x3 bits 0x0",
                                   "set 9 mask 0x4 bits 0x0",    // enable: frame closed
                                   "set 9 mask 0x3 bits 0x1",    // the load pulse
                                   "set 9 mask 0x3 bits 0x0"}));
    system.calls.clear();
    bus.Send("0010101000110000");  // 10800: five ones
    EXPECT_EQ(system.calls.size(), 49u);
    EXPECT_TRUE(std::all_of(system.calls.begin(), system.calls.end(),
                            [](const std::string& call) { return call.rfind("set 9 ", 0) == 0; }));
}

TEST(GpioPort, MarksActiveLowLinesInTheRequestAndKeepsWritingLogicalLevels) {
    FakeGpio system;
    system.chips = {pl061()};
    GpioPort port = portOn(system, "gpiochip0:!0,1,!2");
    port.Out32(890, 0);
    port.Out32(888, 128);
    EXPECT_EQ(system.calls, (Calls{"open /dev/gpiochip0", "chipinfo 5",
                                   "request 5 lines !0 1 !2 values 0x0 pull-down 0x2 pull-up 0x5 as saa1057", "close 5",
                                   "set 9 mask 0x4 bits 0x4", "set 9 mask 0x3 bits 0x1"}));
}

TEST(GpioPort, FindsAChipByItsLabelAndLinesByTheirNames) {
    FakeGpio system;
    system.chips = raspberryPi();
    GpioPort port = portOn(system, "raspberrypi-exp-gpio:1,2,3");
    port.Out32(888, 0);
    EXPECT_EQ(system.calls, (Calls{"list chips", "open /dev/gpiochip0", "chipinfo 5", "close 5",
                                   "open /dev/gpiochip1", "chipinfo 6",
                                   "request 6 lines 1 2 3 values 0x0 pull-down 0x7 pull-up 0x0 as saa1057", "close 6",
                                   "set 9 mask 0x3 bits 0x0"}));

    FakeGpio pi;
    pi.chips = raspberryPi();
    GpioPort named = portOn(pi, "gpiochip0:GPIO17,GPIO27,!GPIO22");
    named.Out32(888, 0);
    const auto request = std::find_if(pi.calls.begin(), pi.calls.end(),
                                      [](const std::string& call) { return call.rfind("request", 0) == 0; });
    ASSERT_NE(request, pi.calls.end());
    EXPECT_EQ(*request, "request 5 lines 17 27 !22 values 0x0 pull-down 0x3 pull-up 0x4 as saa1057");
    // The names are read once, line by line, for all three.
    EXPECT_EQ(std::count_if(pi.calls.begin(), pi.calls.end(),
                            [](const std::string& call) { return call.rfind("lineinfo", 0) == 0; }),
              58);
    EXPECT_EQ(named.describe(), "gpiochip0: clock GPIO17, data GPIO27, enable !GPIO22");
}

TEST(GpioPort, RefusesAnAddressThatIsNoRegisterOfTheBus) {
    FakeGpio system;
    system.chips = {pl061()};
    GpioPort port = portOn(system, "gpiochip0:0,1,2");
    EXPECT_THROW(port.Out32(889, 0), std::invalid_argument);
    EXPECT_TRUE(system.calls.empty());
}

struct FailureCase {
    const char* what;
    std::string text;
    std::vector<FakeChip> chips;
    int requestError;
    std::string message;
};

const std::string kPermission =
    "Permission denied. Your user may not use this GPIO chip (Debian gives it to root only). The "
    "udev rule 60-saa1057-gpio.rules that comes with this tool gives it to the user at the "
    "machine's screen and to the group plugdev: join it ('sudo usermod -aG plugdev $USER', on "
    "Raspberry Pi OS the group gpio), then log out and back in. Installed from source rather "
    "than from the Debian package, copy the rule into /etc/udev/rules.d/ first; a new rule "
    "reaches the chips after 'sudo udevadm control --reload && sudo udevadm trigger'. Do not run "
    "this tool as root.";

// Each failure names the chip or line, the system's reason and what to do, and drives nothing.
TEST(GpioPort, NamesTheChipOrLineTheReasonAndTheRemedyForEachFailure) {
    std::vector<FakeChip> pi = raspberryPi();
    std::vector<FakeChip> locked = raspberryPi();
    locked[0].openError = EACCES;
    locked[1].openError = EACCES;
    std::vector<FakeChip> withFile = {pl061(), {"/tmp/notes.txt", {}, {}, ENOTTY, 0, false, "a file"}};
    std::vector<FakeChip> withWatchdog = {
        pl061(), {"/dev/watchdog", {}, {}, ENOTTY, 0, false, "a device of the kernel's misc subsystem"}};
    std::vector<FakeChip> changed = {pl061(), {"/dev/gpiochip1", {}, {}, kNodeChanged, 0, true, ""}};
    std::vector<FakeChip> noProc = {pl061(), {"/dev/gpiochip1", {}, {}, kNoProc, 0, true, ""}};
    std::vector<FakeChip> mute = {pl061(), {"/dev/gpiochip1", {}, {}, 0, ENOTTY, true, ""}};
    // Two identical USB adapters, the second configured with named GPIO pins.
    std::vector<FakeChip> twoAdapters = {pl061(),
                                         {"/dev/gpiochip1", {"gpiochip1", "cp2102n", 4}, std::vector<GpioLineInfo>(4), 0, 0, true, ""},
                                         {"/dev/gpiochip2", {"gpiochip2", "cp2102n", 4}, {}, 0, 0, true, ""}};
    for (int i = 0; i < 4; ++i) {
        twoAdapters[2].lines.push_back({"GPIO" + std::to_string(i), "", false});
    }
    std::vector<FakeChip> held = raspberryPi();
    held[0].lines[27] = {"GPIO27", "gpio-keys", true};
    std::vector<FakeChip> heldUnnamed = {pl061()};
    heldUnnamed[0].lines[3] = {"", "", true};
    // A chip's label is the driver's or, on gpio-sim, anyone's with root.
    std::vector<FakeChip> strangeLabel = {pl061(), {"/dev/gpiochip1", {"gpiochip1", "sim\x1b[2J", 4}, {}, 0, 0, true, ""}};
    for (int i = 0; i < 4; ++i) {
        strangeLabel[1].lines.push_back({"GPIO" + std::to_string(i), "", false});
    }
    std::vector<FakeChip> heldStrangely = {pl061()};  // any program chooses its consumer name
    heldStrangely[0].lines[5] = {"", "\x1b]0;pwned\x07", true};

    const FailureCase cases[] = {
        {"no such chip", "gpiochip7:0,1,2", pi, 0,
         "/dev/gpiochip7: No such file or directory. There is no such GPIO chip; the chips here: "
         "gpiochip0 [pinctrl-bcm2711], gpiochip1 [raspberrypi-exp-gpio]. Check the name, and that "
         "the board's GPIO driver is loaded or the USB adapter plugged in."},
        {"no chips at all", "/dev/gpiochip0:0,1,2", {}, 0,
         "/dev/gpiochip0: No such file or directory. There is no such GPIO chip; the chips here: "
         "none. Check the name, and that the board's GPIO driver is loaded or the USB adapter "
         "plugged in."},
        {"permission denied", "gpiochip0:GPIO17,GPIO27,GPIO22", locked, 0,
         "/dev/gpiochip0: " + kPermission},
        {"permission denied while looking for a label", "pinctrl-bcm2711:17,27,22", locked, 0,
         "/dev/gpiochip0: " + kPermission},
        {"a file that is no GPIO chip", "/tmp/notes.txt:0,1,2", withFile, 0,
         "/tmp/notes.txt: not a GPIO chip but a file; it was not opened. Give a GPIO chip as a "
         "path such as /dev/gpiochip0, a name such as gpiochip0 or the chip's label; the chips "
         "here: gpiochip0 [pl061]."},
        {"a device of another subsystem", "/dev/watchdog:0,1,2", withWatchdog, 0,
         "/dev/watchdog: not a GPIO chip but a device of the kernel's misc subsystem; it was not "
         "opened. Give a GPIO chip as a path such as /dev/gpiochip0, a name such as gpiochip0 or the "
         "chip's label; the chips here: gpiochip0 [pl061]."},
        {"a node that the open through /proc found to be another", "gpiochip1:0,1,2", changed, 0,
         "/dev/gpiochip1: the node opened was not the one checked (is /proc the kernel's?); it was "
         "closed again at once. Mount the kernel's /proc ('sudo mount -t proc proc /proc'), then try "
         "again."},
        {"no /proc to open the node checked through", "gpiochip1:0,1,2", noProc, 0,
         "/dev/gpiochip1: cannot be opened safely without /proc. Mount it ('sudo mount -t proc proc "
         "/proc'), then try again."},
        {"a GPIO node that does not answer as a chip", "gpiochip1:0,1,2", mute, 0,
         "/dev/gpiochip1: not a GPIO chip (Inappropriate ioctl for device). Give a GPIO chip as a "
         "path such as /dev/gpiochip0, a name such as gpiochip0 or the chip's label; the chips "
         "here: gpiochip0 [pl061], gpiochip1."},
        {"no chip with that label", "pinctrl-bcm2835:17,27,22", pi, 0,
         "\"pinctrl-bcm2835\": no GPIO chip has this label. The chips here: gpiochip0 "
         "[pinctrl-bcm2711], gpiochip1 [raspberrypi-exp-gpio]. Give a GPIO chip as a path such as "
         "/dev/gpiochip0, a name such as gpiochip0 or the chip's label."},
        {"a label that would drive the terminal", "pinctrl\x1b[2J:17,27,22", pi, 0,
         "\"pinctrl\\x1B[2J\": no GPIO chip has this label. The chips here: gpiochip0 "
         "[pinctrl-bcm2711], gpiochip1 [raspberrypi-exp-gpio]. Give a GPIO chip as a path such as "
         "/dev/gpiochip0, a name such as gpiochip0 or the chip's label."},
        {"a chip whose label would drive the terminal, in the list", "gpiochip7:0,1,2", strangeLabel, 0,
         "/dev/gpiochip7: No such file or directory. There is no such GPIO chip; the chips here: "
         "gpiochip0 [pl061], \"gpiochip1 [sim\\x1B[2J]\". Check the name, and that the board's GPIO "
         "driver is loaded or the USB adapter plugged in."},
        {"a chip whose label would drive the terminal, as the one with the line", "gpiochip0:GPIO1,GPIO2,GPIO3",
         strangeLabel, 0,
         "gpiochip0 [pl061]: no line named \"GPIO1\" for the clock line. \"gpiochip1 [sim\\x1B[2J]\" at "
         "/dev/gpiochip1 has a line of that name: give that path instead."},
        {"a path that would drive the terminal", "/dev/\x1b]0;x\x07:0,1,2", {}, 0,
         "\"/dev/\\x1B]0;x\\x07\": No such file or directory. There is no such GPIO chip; the chips "
         "here: none. Check the name, and that the board's GPIO driver is loaded or the USB adapter "
         "plugged in."},
        {"a line name that would drive the terminal", "gpiochip0:GPIO17,GPIO27,GPIO\x1b[5m", pi, 0,
         "gpiochip0 [pinctrl-bcm2711]: no line named \"GPIO\\x1B[5m\" for the enable line. Give an "
         "offset from 0 to 57 or a name of one of its lines."},
        {"an offset the chip lacks", "gpiochip0:0,1,8", {pl061()}, 0,
         "gpiochip0 [pl061]: no line 8 for the enable line. This chip has 8 lines: give an offset "
         "from 0 to 7 or a line name."},
        {"a name the chip lacks", "gpiochip0:GPIO17,GPIO27,GPIO58", pi, 0,
         "gpiochip0 [pinctrl-bcm2711]: no line named \"GPIO58\" for the enable line. Give an offset "
         "from 0 to 57 or a name of one of its lines."},
        {"a name that another chip has", "gpiochip0:GPIO17,GPIO27,GPIO22", raspberryPi5(), 0,
         "gpiochip0 [gpio-brcmstb@107d508500]: no line named \"GPIO17\" for the clock line. "
         "gpiochip4 [pinctrl-rp1] at /dev/gpiochip4 has a line of that name: give that path instead."},
        {"a label that two chips have", "cp2102n:0,1,2", twoAdapters, 0,
         "\"cp2102n\": 2 GPIO chips have this label, /dev/gpiochip1 and /dev/gpiochip2. Give the one the "
         "bus is wired to by its path, such as /dev/gpiochip1."},
        {"a line name that only the second of two such chips has", "/dev/gpiochip1:GPIO0,GPIO1,GPIO2",
         twoAdapters, 0,
         "gpiochip1 [cp2102n]: no line named \"GPIO0\" for the clock line. gpiochip2 [cp2102n] at "
         "/dev/gpiochip2 has a line of that name: give that path instead."},
        {"a line by name and by offset", "gpiochip0:GPIO17,17,GPIO22", pi, 0,
         "gpiochip0 [pinctrl-bcm2711]: the clock and data lines are both line 17. Each bus line "
         "needs a line of its own."},
        {"a line held by a driver", "gpiochip0:GPIO17,GPIO27,GPIO22", held, EBUSY,
         "gpiochip0 [pinctrl-bcm2711]: line GPIO27 (the data line): Device or resource busy, held "
         "by \"gpio-keys\". Another program or a driver has this line: close that program or "
         "choose a free line, then try again."},
        {"a line held by someone unnamed", "gpiochip0:4,5,3", heldUnnamed, EBUSY,
         "gpiochip0 [pl061]: line 3 (the enable line): Device or resource busy, held by an unnamed "
         "holder. Another program or a driver has this line: close that program or choose a free "
         "line, then try again."},
        {"a line held under a name with escapes", "gpiochip0:4,5,6", heldStrangely, EBUSY,
         "gpiochip0 [pl061]: line 5 (the data line): Device or resource busy, held by "
         "\"\\x1B]0;pwned\\x07\". Another program or a driver has this line: close that program "
         "or choose a free line, then try again."},
        {"lines that cannot be outputs", "gpiochip0:0,1,2", {pl061()}, EINVAL,
         "gpiochip0 [pl061]: the lines cannot be had as outputs: Invalid argument. Check that these "
         "lines can drive outputs on this chip, then try again."},
    };
    for (const FailureCase& c : cases) {
        FakeGpio system;
        system.chips = c.chips;
        system.requestError = c.requestError;
        GpioPort port = portOn(system, c.text);
        EXPECT_EQ(messageOfWrite(port), c.message) << c.what;
        EXPECT_EQ(std::count_if(system.calls.begin(), system.calls.end(),
                                [](const std::string& call) { return call.rfind("set", 0) == 0; }),
                  0)
            << c.what;
        // Every chip opened is closed again.
        const auto count = [&](const char* verb) {
            return std::count_if(system.calls.begin(), system.calls.end(),
                                 [&](const std::string& call) { return call.rfind(verb, 0) == 0; });
        };
        EXPECT_EQ(count("close"), count("chipinfo")) << c.what;
    }
}

TEST(GpioPort, AFailedWriteIsReportedAndTheNextWriteRequestsTheLinesAgain) {
    FakeGpio system;
    system.chips = {pl061()};
    system.setsLeft = 1;
    GpioPort port = portOn(system, "gpiochip0:0,1,2");
    port.Out32(890, 0);
    try {
        port.Out32(888, 8);
        FAIL() << "the failed write was not reported";
    } catch (const PortError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "gpiochip0 [pl061]: setting the clock and data lines failed: Input/output error. The "
                  "frame was stopped. Check that the chip is still there (a USB adapter may have been "
                  "unplugged); the next send tries again.");
    }
    EXPECT_EQ(system.calls.back(), "close 9");
    system.calls.clear();
    port.Out32(890, 1);
    EXPECT_EQ(system.calls, (Calls{"open /dev/gpiochip0", "chipinfo 5",
                                   "request 5 lines 0 1 2 values 0x0 pull-down 0x7 pull-up 0x0 as saa1057", "close 5",
                                   "set 9 mask 0x4 bits 0x0"}));
}

// The real system calls, with the chips listed from an empty folder of the test's own, so that
// the machine's own chips (a Raspberry Pi running the suite) do not matter. Anything but a
// character device of the GPIO subsystem is refused before it is opened: a pipe opened would
// block or take a writer's bytes, /dev/null and /dev/tty would be opened read-write.
TEST(LinuxGpio, OpensNothingButAGpioChip) {
    char folder[] = "/tmp/saa1057-gpio-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string here = folder;
    const std::unique_ptr<GpioSystem> system = linuxGpioListingIn(here + "/dev");
    const auto messageFor = [&](const std::string& path) {
        GpioPort port(parseGpioLines(path + ":0,1,2"), *system);
        return messageOfWrite(port);
    };
    const std::string advice =
        "; it was not opened. Give a GPIO chip as a path such as /dev/gpiochip0, a name such as "
        "gpiochip0 or the chip's label; the chips here: none.";

    EXPECT_EQ(messageFor(here + "/gpiochip9"),
              here + "/gpiochip9: No such file or directory. There is no such GPIO chip; the chips here: "
                     "none. Check the name, and that the board's GPIO driver is loaded or the USB "
                     "adapter plugged in.");
    const std::string file = here + "/notes";
    std::fclose(std::fopen(file.c_str(), "w"));
    EXPECT_EQ(messageFor(file), file + ": not a GPIO chip but a file" + advice);
    EXPECT_EQ(messageFor(here), here + ": not a GPIO chip but a folder" + advice);
    const std::string pipe = here + "/pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(messageFor(pipe), pipe + ": not a GPIO chip but a named pipe" + advice);
    EXPECT_EQ(messageFor("/dev/null"), "/dev/null: not a GPIO chip but a device of the kernel's mem subsystem" + advice);
    EXPECT_EQ(messageFor("/dev/tty"), "/dev/tty: not a GPIO chip but a device of the kernel's tty subsystem" + advice);

    std::remove(pipe.c_str());
    std::remove(file.c_str());
    ::rmdir(folder);
}

// The chips in number order, whatever the names in the folder: a number too long for any
// integer is listed, not thrown on, nor wrapped round to another chip's.
TEST(LinuxGpio, ListsTheChipsInNumberOrder) {
    char folder[] = "/tmp/saa1057-gpio-list-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string here = folder;
    const char* names[] = {"gpiochip10", "gpiochip99999999999999999999", "gpiochip2", "gpiochip4294967296",
                           "gpiochip", "gpiochipx", "notes"};
    for (const char* name : names) {
        std::fclose(std::fopen((here + "/" + name).c_str(), "w"));
    }
    const std::unique_ptr<GpioSystem> system = linuxGpioListingIn(here);
    EXPECT_EQ(system->chipPaths(), (std::vector<std::string>{here + "/gpiochip2", here + "/gpiochip10",
                                                             here + "/gpiochip4294967296",
                                                             here + "/gpiochip99999999999999999999"}));
    for (const char* name : names) {
        std::remove((here + "/" + name).c_str());
    }
    ::rmdir(folder);
}

}  // namespace
}  // namespace saa1057
