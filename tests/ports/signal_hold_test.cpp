// A signal that would end the program in the middle of a frame waits for the frame's end, in a
// child process that the signal really ends.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "bus.hpp"
#include "ppdev_port.hpp"
#include "signal_hold.hpp"

namespace saa1057 {
namespace {

// Stands in for the kernel: tells each call down a pipe and sends the signal at a chosen call.
class SignallingPpdev : public PpdevSystem {
public:
    SignallingPpdev(int log, int signal, int atCall, bool interruptClaim)
        : log_(log), signal_(signal), atCall_(atCall), interruptClaim_(interruptClaim) {}

    int open(const std::string& path, int& fd) override {
        tell("open " + path);
        fd = 7;
        return 0;
    }
    std::vector<std::string> parallelPorts() override { return {}; }
    int lockExclusive(int) override { return tell("lock"); }
    // As the real claim does when a held signal that ends the program stops its wait.
    int claim(int, std::chrono::milliseconds) override {
        const int called = calls_ + 1;
        tell("claim");
        return interruptClaim_ && called == atCall_ ? EINTR : 0;
    }
    int write(int, Register target, unsigned char value) override {
        return tell((target == Register::Data ? "D" : "C") + std::to_string(value));
    }
    void release(int) override { tell("release"); }
    void close(int) override { tell("close"); }

private:
    int tell(const std::string& call) {
        const std::string line = call + "\n";
        (void)!::write(log_, line.data(), line.size());
        if (++calls_ == atCall_) {
            ::kill(::getpid(), signal_);
        }
        return 0;
    }

    int log_;
    int signal_;
    int atCall_;
    bool interruptClaim_;
    int calls_ = 0;
};

struct Ending {
    std::string calls;
    int signal;  // 0: the child lived to exit by itself
};

// Sends the word "10" in a child whose kernel stand-in raises `signal` at call `atCall`.
Ending sendWithSignal(int signal, int atCall, bool ignored = false, bool interruptClaim = false) {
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
        SignallingPpdev system(pipeEnds[1], signal, atCall, interruptClaim);
        PpdevPort port("/dev/parport0", system);
        Bus bus(port);
        bus.Send("10");
        (void)!::write(pipeEnds[1], "returned\n", 9);
        ::_exit(0);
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

// The claim, the idle write after it, and the 13 writes of the frame of "10".
const std::string kWholeFrame =
    "open /dev/parport0\nlock\nclaim\nC1\n"
    "D0\nC0\nD128\nD0\nD8\nD136\nD8\nD0\nD128\nD0\nC1\nD128\nD0\n";

TEST(SignalHold, AnEndingSignalActsOnlyAfterTheWholeFrame) {
    const struct {
        int signal;
        int atCall;
    } cases[] = {
        {SIGINT, 3},    // in the claim
        {SIGTERM, 6},   // the frame just opened
        {SIGHUP, 10},   // data and clock high
        {SIGQUIT, 16},  // after the last bit, before the load pulse
        {SIGINT, 17},   // the frame's last write
    };
    for (const auto& c : cases) {
        const Ending ending = sendWithSignal(c.signal, c.atCall);
        EXPECT_EQ(ending.calls, kWholeFrame) << strsignal(c.signal) << " at call " << c.atCall;
        EXPECT_EQ(ending.signal, c.signal) << strsignal(c.signal) << " at call " << c.atCall;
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
    const Ending ending = sendWithSignal(SIGTERM, 8, true);
    EXPECT_EQ(ending.calls, kWholeFrame + "returned\n");
    EXPECT_EQ(ending.signal, 0);
}

}  // namespace
}  // namespace saa1057
