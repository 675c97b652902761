// A signal that would end the program in the middle of a frame waits for the frame's end, in a
// child process that the signal really ends.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "bus.hpp"
#include "fake_gpio.hpp"
#include "gpio_port.hpp"
#include "ppdev_port.hpp"
#include "signal_hold.hpp"

namespace saa1057 {
namespace {

// Tells each call of a kernel stand-in down a pipe and sends the signal at a chosen call.
class CallTeller {
protected:
    CallTeller(int log, int signal, int atCall) : log_(log), signal_(signal), atCall_(atCall) {}

    int tell(const std::string& call) {
        const std::string line = call + "\n";
        (void)!::write(log_, line.data(), line.size());
        if (++calls_ == atCall_) {
            ::kill(::getpid(), signal_);
        }
        return 0;
    }
    int told() const { return calls_; }
    int atCall() const { return atCall_; }

private:
    int log_;
    int signal_;
    int atCall_;
    int calls_ = 0;
};

class SignallingPpdev : public PpdevSystem, CallTeller {
public:
    SignallingPpdev(int log, int signal, int atCall, bool interruptClaim)
        : CallTeller(log, signal, atCall), interruptClaim_(interruptClaim) {}

    int open(const std::string& path, int& fd) override {
        tell("open " + path);
        fd = 7;
        return 0;
    }
    std::vector<std::string> parallelPorts() override { return {}; }
    int lockExclusive(int) override { return tell("lock"); }
    // As the real claim does when a held signal that ends the program stops its wait.
    int claim(int, std::chrono::milliseconds) override {
        const int called = told() + 1;
        tell("claim");
        return interruptClaim_ && called == atCall() ? EINTR : 0;
    }
    int write(int, Register target, unsigned char value) override {
        return tell((target == Register::Data ? "D" : "C") + std::to_string(value));
    }
    void release(int) override { tell("release"); }
    void close(int) override { tell("close"); }

private:
    bool interruptClaim_;
};

// An emulated ARM board's PL061: the request and each write are told.
class SignallingGpio : public testing::FakeGpio, CallTeller {
public:
    SignallingGpio(int log, int signal, int atCall) : CallTeller(log, signal, atCall) { chips = {testing::pl061()}; }

    int request(int fd, const GpioRequest& request, int& linesFd) override {
        const int error = FakeGpio::request(fd, request, linesFd);
        tell(calls.back());
        return error;
    }
    int setValues(int linesFd, std::uint64_t bits, std::uint64_t mask) override {
        const int error = FakeGpio::setValues(linesFd, bits, mask);
        tell(calls.back());
        return error;
    }
};

struct Ending {
    std::string calls;
    int signal;  // 0: the child lived to exit by itself
};

enum class Lines { ParallelPort, Gpio };

// Leaves with the port still open: only the frame is watched, not what closing it does.
[[noreturn]] void sendTenAndLeave(PortAccess& port, int log) {
    Bus(port).Send("10");
    (void)!::write(log, "returned\n", 9);
    ::_exit(0);
}

// Sends the word "10" in a child whose kernel stand-in raises `signal` at call `atCall`.
Ending sendWithSignal(int signal, int atCall, bool ignored = false, bool interruptClaim = false,
                      Lines lines = Lines::ParallelPort) {
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (ignored) {
            std::signal(signal, SIG_IGN);
        }
        if (lines == Lines::Gpio) {
            SignallingGpio system(pipeEnds[1], signal, atCall);
            GpioPort port(parseGpioLines("gpiochip0:0,1,2"), system);
            sendTenAndLeave(port, pipeEnds[1]);
        }
        SignallingPpdev system(pipeEnds[1], signal, atCall, interruptClaim);
        PpdevPort port("/dev/parport0", system);
        sendTenAndLeave(port, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    std::string calls;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        calls.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {calls, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

// The claim, the idle writes after it, and the 13 writes of the frame of "10".
const std::string kWholeFrame =
    "open /dev/parport0\nlock\nclaim\nD0\nC1\n"
    "D0\nC0\nD128\nD0\nD8\nD136\nD8\nD0\nD128\nD0\nC1\nD128\nD0\n";

// The same frame on GPIO lines: the request (at idle) and one SET_VALUES a write.
const std::string kWholeGpioFrame =
    "request 5 lines 0 1 2 values 0x0 pull-down 0x7 pull-up 0x0 as saa1057\n"
    "set 9 mask 0x3 bits 0x0\nset 9 mask 0x4 bits 0x4\nset 9 mask 0x3 bits 0x1\n"
    "set 9 mask 0x3 bits 0x0\nset 9 mask 0x3 bits 0x2\nset 9 mask 0x3 bits 0x3\n"
    "set 9 mask 0x3 bits 0x2\nset 9 mask 0x3 bits 0x0\nset 9 mask 0x3 bits 0x1\n"
    "set 9 mask 0x3 bits 0x0\nset 9 mask 0x4 bits 0x0\nset 9 mask 0x3 bits 0x1\n"
    "set 9 mask 0x3 bits 0x0\n";

TEST(SignalHold, AnEndingSignalActsOnlyAfterTheWholeFrame) {
    const struct {
        int signal;
        int atCall;
        Lines lines;
        const std::string& whole;
    } cases[] = {
        {SIGINT, 3, Lines::ParallelPort, kWholeFrame},    // in the claim
        {SIGTERM, 7, Lines::ParallelPort, kWholeFrame},   // the frame just opened
        {SIGHUP, 11, Lines::ParallelPort, kWholeFrame},   // data and clock high
        {SIGQUIT, 17, Lines::ParallelPort, kWholeFrame},  // after the last bit, before the load pulse
        {SIGINT, 18, Lines::ParallelPort, kWholeFrame},   // the frame's last write
        {SIGTERM, 1, Lines::Gpio, kWholeGpioFrame},       // in the request
        {SIGINT, 3, Lines::Gpio, kWholeGpioFrame},        // the frame just opened
        {SIGHUP, 7, Lines::Gpio, kWholeGpioFrame},        // data and clock high
        {SIGQUIT, 14, Lines::Gpio, kWholeGpioFrame},      // the frame's last write
    };
    for (const auto& c : cases) {
        const Ending ending = sendWithSignal(c.signal, c.atCall, false, false, c.lines);
        const std::string where = std::string(strsignal(c.signal)) + " at call " +
                                  std::to_string(c.atCall) + (c.lines == Lines::Gpio ? " on GPIO lines" : "");
        EXPECT_EQ(ending.calls, c.whole) << where;
        EXPECT_EQ(ending.signal, c.signal) << where;
    }
}

TEST(SignalHold, ASignalThatStopsTheWaitForThePortEndsTheProgramWithNothingWritten) {
    const Ending ending = sendWithSignal(SIGINT, 3, false, true);
    EXPECT_EQ(ending.calls, "open /dev/parport0\nlock\nclaim\nclose\n");
    EXPECT_EQ(ending.signal, SIGINT);
}

TEST(SignalHold, TheProgramsOwnHandlingComesBackAfterNestedHolds) {
    holdEndingSignals();
    holdEndingSignals();
    releaseEndingSignals();
    releaseEndingSignals();
    EXPECT_EXIT(std::raise(SIGTERM), ::testing::KilledBySignal(SIGTERM), "");
}

TEST(SignalHold, ASignalTheProgramIgnoresStaysIgnored) {
    const Ending ending = sendWithSignal(SIGTERM, 9, true);
    EXPECT_EQ(ending.calls, kWholeFrame + "returned\n");
    EXPECT_EQ(ending.signal, 0);
}

void raiseTwoHeld(int first, int second) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    holdEndingSignals();
    std::raise(first);
    std::raise(second);
    std::fputs("both held\n", stderr);  // only a hold lets the child get here
    releaseEndingSignals();
}

// With two held, the first that came decides how the program ends, as it would have unheld.
TEST(SignalHold, TheFirstSignalThatCameActsFirst) {
    const struct {
        int first;
        int second;
    } cases[] = {{SIGTERM, SIGINT}, {SIGQUIT, SIGHUP}, {SIGINT, SIGQUIT}, {SIGHUP, SIGTERM}};
    for (const auto& c : cases) {
        EXPECT_EXIT(raiseTwoHeld(c.first, c.second), ::testing::KilledBySignal(c.first), "^both held\n$")
            << strsignal(c.first) << " then " << strsignal(c.second);
    }
}

std::atomic<int> handled{0};
extern "C" void countSignal(int) {
    handled.fetch_add(1);
}

// The program's own handling of SIGTERM counts; a second thread gets one SIGTERM while this one
// holds, and releases at once, while the other thread's handler may still be running. Each
// signal must reach the program's handling once: none lost, none twice.
TEST(SignalHold, ASignalLandingInAnotherThreadIsNeverLostNorDoubled) {
    handled = 0;
    struct sigaction count {};
    count.sa_handler = countSignal;
    sigemptyset(&count.sa_mask);
    struct sigaction saved {};
    sigaction(SIGTERM, &count, &saved);
    std::atomic<bool> over{false};
    std::thread other([&over] {
        while (!over) {  // running, so that the signal is taken at once, while this one releases
        }
    });
    // Held while the hold lasts, even in the other thread, and acted on once at its end.
    holdEndingSignals();
    ::pthread_kill(other.native_handle(), SIGTERM);
    const auto noted = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!endingSignalCame() && std::chrono::steady_clock::now() < noted) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(endingSignalCame());
    EXPECT_EQ(handled, 0) << "the program's handling ran during the hold";
    releaseEndingSignals();
    EXPECT_EQ(handled, 1);

    handled = 0;
    constexpr int kRounds = 5000;
    int lost = 0;
    for (int round = 0; round < kRounds; ++round) {
        const int before = handled;
        holdEndingSignals();
        ::pthread_kill(other.native_handle(), SIGTERM);
        // A little later at each round, so that the landing falls on every step of the release.
        for (std::atomic<int> step{0}; step < round % 64; ++step) {
        }
        releaseEndingSignals();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (handled == before && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::yield();
        }
        lost += handled == before;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(handled, kRounds - lost);
    over = true;
    other.join();
    sigaction(SIGTERM, &saved, nullptr);
}

}  // namespace
}  // namespace saa1057
