#include "gpio_port.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "bus.hpp"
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
                                   "request 5 lines 0 1 2 values 0x0 as saa1057", "close 5",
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
                                   "request 5 lines 4 5 6 values 0x0 as saa1057", "close 5",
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
                                   "request 5 lines !0 1 !2 values 0x0 as saa1057", "close 5",
                                   "set 9 mask 0x4 bits 0x4", "set 9 mask 0x3 bits 0x1"}));
}

TEST(GpioPort, FindsAChipByItsLabelAndLinesByTheirNames) {
    FakeGpio system;
    system.chips = raspberryPi();
    GpioPort port = portOn(system, "raspberrypi-exp-gpio:1,2,3");
    port.Out32(888, 0);
    EXPECT_EQ(system.calls, (Calls{"list chips", "open /dev/gpiochip0", "chipinfo 5", "close 5",
                                   "open /dev/gpiochip1", "chipinfo 6",
                                   "request 6 lines 1 2 3 values 0x0 as saa1057", "close 6",
                                   "set 9 mask 0x3 bits 0x0"}));

    FakeGpio pi;
    pi.chips = raspberryPi();
    GpioPort named = portOn(pi, "gpiochip0:GPIO17,GPIO27,!GPIO22");
    named.Out32(888, 0);
    const auto request = std::find_if(pi.calls.begin(), pi.calls.end(),
                                      [](const std::string& call) { return call.rfind("request", 0) == 0; });
    ASSERT_NE(request, pi.calls.end());
    EXPECT_EQ(*request, "request 5 lines 17 27 !22 values 0x0 as saa1057");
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
    std::vector<FakeChip> withFile = {pl061(), {"/tmp/notes.txt", {}, {}, 0, ENOTTY, false}};
    std::vector<FakeChip> held = raspberryPi();
    held[0].lines[27] = {"GPIO27", "gpio-keys", true};
    std::vector<FakeChip> heldUnnamed = {pl061()};
    heldUnnamed[0].lines[3] = {"", "", true};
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
         "/tmp/notes.txt: not a GPIO chip (Inappropriate ioctl for device). Give a GPIO chip as a "
         "path such as /dev/gpiochip0, a name such as gpiochip0 or the chip's label; the chips "
         "here: gpiochip0 [pl061]."},
        {"no chip with that label", "pinctrl-bcm2835:17,27,22", pi, 0,
         "\"pinctrl-bcm2835\": no GPIO chip has this label. The chips here: gpiochip0 "
         "[pinctrl-bcm2711], gpiochip1 [raspberrypi-exp-gpio]. Give a GPIO chip as a path such as "
         "/dev/gpiochip0, a name such as gpiochip0 or the chip's label."},
        {"a label that would drive the terminal", "pinctrl\x1b[2J:17,27,22", pi, 0,
         "\"pinctrl\\x1B[2J\": no GPIO chip has this label. The chips here: gpiochip0 "
         "[pinctrl-bcm2711], gpiochip1 [raspberrypi-exp-gpio]. Give a GPIO chip as a path such as "
         "/dev/gpiochip0, a name such as gpiochip0 or the chip's label."},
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
         "gpiochip4 [pinctrl-rp1] has a line of that name: give that chip instead."},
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
                                   "request 5 lines 0 1 2 values 0x0 as saa1057", "close 5",
                                   "set 9 mask 0x4 bits 0x0"}));
}

// The real system calls, on a machine with no GPIO chip.
TEST(LinuxGpio, ReportsAMissingChipAndAFileThatIsNoChip) {
    GpioPort missing(parseGpioLines("/nonexistent/gpiochip9:0,1,2"));
    EXPECT_EQ(messageOfWrite(missing).substr(0, 49), "/nonexistent/gpiochip9: No such file or directory");

    char path[] = "/tmp/saa1057-not-a-chip-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    GpioPort file(parseGpioLines(std::string(path) + ":0,1,2"));
    EXPECT_EQ(messageOfWrite(file), std::string(path) +
                                   ": not a GPIO chip (Inappropriate ioctl for device). Give a GPIO "
                                   "chip as a path such as /dev/gpiochip0, a name such as gpiochip0 "
                                   "or the chip's label; the chips here: none.");
    std::remove(path);
}

}  // namespace
}  // namespace saa1057
