#include "ppdev_port.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include "checked_open.hpp"
#include "fake_ppdev.hpp"
#include "port_message.hpp"

namespace saa1057 {
namespace {

using testing::FakePpdev;
using testing::messageOfWrite;

using Register = PpdevSystem::Register;

using Calls = std::vector<std::string>;

// Idle as a frame ends: clock and data low first, then the enable line, since a program cut
// off mid-frame may have left the clock high under an open frame.
TEST(PpdevPort, OpensAndClaimsAtTheFirstWriteThenIdlesTheLinesInTheBussOrder) {
    FakePpdev system;
    PpdevPort port("/dev/parport0", system);
    EXPECT_TRUE(system.calls.empty());
    port.Out32(888, 136);
    port.Out32(890, 0);
    port.Out32(888, 0);
    EXPECT_EQ(system.calls, (Calls{"open /dev/parport0", "lock 7", "claim 7 within 2000",
                                   "PPWDATA 7 0", "PPWCONTROL 7 1", "PPWDATA 7 136",
                                   "PPWCONTROL 7 0", "PPWDATA 7 0"}));
}

// The milliseconds a "claim 7 within N" call was given; -1 for another call.
long claimLimit(const std::string& call) {
    const std::string claim = "claim 7 within ";
    return call.rfind(claim, 0) == 0 ? std::stol(call.substr(claim.size())) : -1;
}

// The kernel stood in for (on the emulated PC a claim granted after a wait hangs even between
// two plain holders): a wait cut by a signal that does not end the program, such as a stop and
// continue, goes on from a fresh descriptor for the rest of the time, and the port is granted.
// The cut one is never claimed again: on Linux 6.1 that corrupts the port's wait list.
TEST(PpdevPort, AWaitCutByAnotherSignalGoesOnFromAFreshDescriptorAndIsGranted) {
    FakePpdev system;
    system.interruptions = 2;
    system.interruptedAfter = std::chrono::milliseconds(300);
    PpdevPort port("/dev/parport0", system);
    port.Out32(888, 136);
    ASSERT_EQ(system.calls.size(), 14u);
    const Calls fresh = {"close 7", "open /dev/parport0", "lock 7"};
    EXPECT_EQ(Calls(system.calls.begin(), system.calls.begin() + 3),
              (Calls{"open /dev/parport0", "lock 7", "claim 7 within 2000"}));
    EXPECT_EQ(Calls(system.calls.begin() + 3, system.calls.begin() + 6), fresh);
    EXPECT_EQ(Calls(system.calls.begin() + 7, system.calls.begin() + 10), fresh);
    EXPECT_EQ(Calls(system.calls.begin() + 11, system.calls.end()),
              (Calls{"PPWDATA 7 0", "PPWCONTROL 7 1", "PPWDATA 7 136"}));
    // What is left of the 2 s after each cut wait of 0.3 s.
    EXPECT_GE(claimLimit(system.calls[6]), 1600);
    EXPECT_LE(claimLimit(system.calls[6]), 1700);
    EXPECT_GE(claimLimit(system.calls[10]), 1300);
    EXPECT_LE(claimLimit(system.calls[10]), 1400);
}

// Cut again and again, the wait still ends at the limit, with each cut descriptor closed.
TEST(PpdevPort, AWaitCutAgainAndAgainEndsAtTheLimit) {
    FakePpdev system;
    system.interruptions = 1000;
    system.interruptedAfter = std::chrono::milliseconds(250);
    PpdevPort port("/dev/parport0", system);
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(messageOfWrite(port),
              "/dev/parport0: the port was not granted within 2 s. Another driver or program holds it, "
              "such as the printer driver lp. Close that program or unload the driver ('sudo modprobe "
              "-r lp'), then try again.");
    EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(2000));
    // Eight waits of 0.25 s: open, lock, claim and close each.
    ASSERT_EQ(system.calls.size(), 32u);
    long before = 2001;
    for (std::size_t i = 0; i < system.calls.size(); i += 4) {
        EXPECT_EQ(system.calls[i], "open /dev/parport0");
        EXPECT_EQ(system.calls[i + 1], "lock 7");
        EXPECT_LT(claimLimit(system.calls[i + 2]), before) << system.calls[i + 2];
        before = claimLimit(system.calls[i + 2]);
        EXPECT_EQ(system.calls[i + 3], "close 7");
    }
}

TEST(PpdevPort, ReleasesAndClosesTheClaimedPortAtTheEnd) {
    FakePpdev system;
    {
        PpdevPort port("/dev/parport1", system);
        port.Out32(890, 1);
    }
    EXPECT_EQ(system.calls.back(), "close 7");
    EXPECT_EQ(system.calls[system.calls.size() - 2], "release 7");
    FakePpdev untouched;
    { PpdevPort port("/dev/parport0", untouched); }
    EXPECT_TRUE(untouched.calls.empty());
}

TEST(PpdevPort, RefusesAnAddressThatIsNoRegisterOfThePort) {
    FakePpdev system;
    PpdevPort port("/dev/parport0", system);
    EXPECT_THROW(port.Out32(889, 0), std::invalid_argument);
    EXPECT_TRUE(system.calls.empty());
}

struct FailureCase {
    const char* what;
    int FakePpdev::*step;
    int error;
    std::string message;
    Calls calls;
};

TEST(PpdevPort, NamesTheDeviceTheReasonAndTheRemedyForEachFailure) {
    const std::string dev = "/dev/parport0: ";
    // A missing node and a node with no driver behind it get the same advice.
    const std::string noDriver =
        "The parallel-port drivers are not loaded, or this "
        "machine has no parallel port. Load them with 'sudo modprobe -a parport_pc ppdev'; if "
        "the device still does not appear, check that the port is enabled in the firmware "
        "setup. Without a parallel port, --gpio CHIP:CLOCK,DATA,ENABLE drives the chip from "
        "GPIO lines (a Raspberry Pi's header or a USB adapter), and --simulate tries the "
        "tool on the virtual chip with no hardware at all.";
    const FailureCase cases[] = {
        {"no device", &FakePpdev::openError, ENOENT,
         dev + "No such file or directory. " + noDriver,
         {"open /dev/parport0"}},
        {"no driver behind the node", &FakePpdev::openError, ENXIO,
         dev + "No such device or address. " + noDriver,
         {"open /dev/parport0"}},
        {"not a ppdev device, such as a serial line", &FakePpdev::openError, ENOTTY,
         dev + "not a parallel-port device. Give a ppdev device such as /dev/parport0 (ls "
               "/dev/parport*).",
         {"open /dev/parport0"}},
        {"no permission", &FakePpdev::openError, EACCES,
         dev + "Permission denied. Your user may not use this port. Add it to the group that owns "
               "the device, usually lp ('sudo usermod -aG lp $USER'), then log out and back in. Do "
               "not run this tool as root.",
         {"open /dev/parport0"}},
        {"a node that the open through /proc found to be another", &FakePpdev::openError, kNodeChanged,
         dev + "the node opened was not the one checked (is /proc the kernel's?); it was closed again "
               "at once. Mount the kernel's /proc ('sudo mount -t proc proc /proc'), then try again.",
         {"open /dev/parport0"}},
        {"locked by another copy", &FakePpdev::lockError, EWOULDBLOCK,
         dev + "in use. Another program is using this port, most likely another copy of this "
               "tool. Two programs writing one port corrupt each other's frames: close the other "
               "one and try again.",
         {"open /dev/parport0", "lock 7", "close 7"}},
        {"claim not granted in time", &FakePpdev::claimError, ETIMEDOUT,
         dev + "the port was not granted within 2 s. Another driver or program holds it, such as "
               "the printer driver lp. Close that program or unload the driver ('sudo modprobe -r "
               "lp'), then try again.",
         {"open /dev/parport0", "lock 7", "claim 7 within 2000", "close 7"}},
        {"no end could be set to the wait", &FakePpdev::claimError, EAGAIN,
         dev + "the wait for the port could not be limited: Resource temporarily unavailable. "
               "The system is short of threads or memory; close other programs and try again.",
         {"open /dev/parport0", "lock 7", "claim 7 within 2000", "close 7"}},
        {"not a ppdev device", &FakePpdev::claimError, ENOTTY,
         dev + "cannot claim the port: Inappropriate ioctl for device. Check that this is a "
               "parallel-port device (ppdev).",
         {"open /dev/parport0", "lock 7", "claim 7 within 2000", "close 7"}},
    };
    for (const FailureCase& c : cases) {
        FakePpdev system;
        system.*c.step = c.error;
        PpdevPort port("/dev/parport0", system);
        EXPECT_EQ(messageOfWrite(port), c.message) << c.what;
        EXPECT_EQ(system.calls, c.calls) << c.what;
    }
}

TEST(PpdevPort, AMissingNameWhereOtherPortsExistIsAWrongName) {
    const std::pair<const char*, std::string> cases[] = {
        {"/dev/parportt0", "/dev/parportt0: no such device: check the name (ls /dev/parport*). This "
                           "machine has /dev/parport0, /dev/parport1."},
        {"", "\"\": no such device: check the name (ls /dev/parport*). This machine has /dev/parport0, "
             "/dev/parport1."},
    };
    for (const auto& [device, message] : cases) {
        FakePpdev system;
        system.openError = ENOENT;
        system.ports = {"/dev/parport0", "/dev/parport1"};
        PpdevPort port(device, system);
        EXPECT_EQ(messageOfWrite(port), message);
    }
}

TEST(PpdevPort, AStrangeDeviceNameIsShownQuotedAndCut) {
    const std::string advice =
        ": not a parallel-port device. Give a ppdev device such as /dev/parport0 (ls /dev/parport*).";
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/parport0", "/dev/parport0" + advice},
        {"\x1b]2;owned\x07/dev/parport0", "\"\\x1B]2;owned\\x07/dev/parport0\"" + advice},
        {"/dev/" + std::string(250, 'p'), "/dev/" + std::string(250, 'p') + advice},
        {"/dev/" + std::string(250, 'p') + "x",
         "\"/dev/" + std::string(35, 'p') + "\"... (256 characters)" + advice},
    };
    for (const auto& [device, message] : cases) {
        FakePpdev system;
        system.openError = ENOTTY;
        PpdevPort port(device, system);
        EXPECT_EQ(messageOfWrite(port), message);
    }
}

// "sent to ..." and the window's footer show the device by the quoting rule.
TEST(PpdevPort, DescribesTheDeviceQuotedWhereItIsNotPlain) {
    FakePpdev system;
    EXPECT_EQ(PpdevPort("/dev/parport1", system).describe(), "/dev/parport1");
    EXPECT_EQ(PpdevPort("./\x1b[31mport", system).describe(), "\"./\\x1B[31mport\"");
}

TEST(PpdevPort, AFailedWriteIsReportedAndTheNextWriteOpensTheDeviceAgain) {
    FakePpdev system;
    system.writesLeft = 3;  // the two idle writes and one more
    PpdevPort port("/dev/parport0", system);
    port.Out32(888, 8);
    try {
        port.Out32(888, 136);
        FAIL() << "the failed write was not reported";
    } catch (const PortError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "/dev/parport0: writing the data register failed: Input/output error. The frame "
                  "was stopped. Check that the port and its driver are still there; the next send "
                  "tries again.");
    }
    system.calls.clear();
    port.Out32(890, 0);
    EXPECT_EQ(system.calls, (Calls{"open /dev/parport0", "lock 7", "claim 7 within 2000",
                                   "PPWDATA 7 0", "PPWCONTROL 7 1", "PPWCONTROL 7 0"}));
}

TEST(PpdevPort, ClaimsOnceOnly) {
    FakePpdev system;
    PpdevPort port("/dev/parport0", system);
    for (int i = 0; i < 100; ++i) {
        port.Out32(888, 0);
    }
    EXPECT_EQ(std::count(system.calls.begin(), system.calls.end(), "claim 7 within 2000"), 1);
    EXPECT_EQ(system.calls.size(), 105u);
}

// The real system calls, as a normal user with no parallel port: a missing device is named.
TEST(LinuxPpdev, ReportsAMissingDeviceNode) {
    PpdevPort port("/nonexistent/parport9");
    EXPECT_EQ(messageOfWrite(port).substr(0, 48), "/nonexistent/parport9: No such file or directory");
}

// A file or a character device that is no ppdev device is refused before it is opened.
TEST(LinuxPpdev, RefusesWhatIsNoParallelPort) {
    char path[] = "/tmp/saa1057-not-a-port-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    for (const std::string& device : {std::string(path), std::string("/dev/null"), std::string("/tmp")}) {
        PpdevPort port(device);
        EXPECT_EQ(messageOfWrite(port), device + ": not a parallel-port device. Give a ppdev device such "
                                            "as /dev/parport0 (ls /dev/parport*).");
    }
    std::remove(path);
}

}  // namespace
}  // namespace saa1057
