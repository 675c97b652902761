#include "bus.hpp"

#include <gtest/gtest.h>

#include "recording_port.hpp"
#include "write_script.hpp"
#include "words.hpp"

namespace saa1057 {
namespace {

using testing::parseWrites;

class BusTest : public ::testing::Test {
protected:
    RecordingPort port;
    Bus bus{port, port};
};

TEST_F(BusTest, SendsTheShortWordTenWithADelayAfterEveryWrite) {
    bus.setDelay(7);
    bus.Send("10");
    const BusEvent d = waitEvent(7), dd = waitEvent(70);
    auto W = [](std::int16_t p, std::int16_t v) { return writeEvent(p, v); };
    const std::vector<BusEvent> expected{
        W(888, 0),   d, dd, W(890, 0), d, dd,                                  // frame opens
        W(888, 128), d, dd, W(888, 0), d, dd,                                  // the added 0
        W(888, 8),   d, dd, W(888, 136), d, dd, W(888, 8), d, dd, W(888, 0), d, dd,  // 1
        W(888, 128), d, dd, W(888, 0), d, dd,                                  // 0
        W(890, 1),   d, dd,                                                    // frame closes
        W(888, 128), d, dd, W(888, 0), d, dd, d, dd, d, dd,                    // load pulse
    };
    EXPECT_EQ(port.events(), expected);
}

TEST_F(BusTest, StartUpFrameForRatio10800IsABurstWithoutWaits) {
    bus.Send(converD_B(10800));
    // "0" + 0010101000110000, one clock pulse a bit.
    const std::string bits =
        "D128 D0 D128 D0 D128 D0 D8 D136 D8 D0 D128 D0 D8 D136 D8 D0 D128 D0 D8 D136 D8 D0 "
        "D128 D0 D128 D0 D128 D0 D8 D136 D8 D0 D8 D136 D8 D0 D128 D0 D128 D0 D128 D0 D128 D0 ";
    EXPECT_EQ(port.events(), parseWrites("D0 C0 " + bits + "C1 D128 D0"));
}

TEST_F(BusTest, CountsWritesAndDelaysByTheOnesInTheWord) {
    bus.setDelay(1);
    struct Case {
        std::string word;
        std::size_t writes;
        std::size_t delays;
    };
    const Case cases[] = {
        {std::string(16, '1'), 71, 73},
        {std::string(16, '0'), 39, 41},
        {"10", 13, 15},
    };
    for (const Case& c : cases) {
        port.clear();
        bus.Send(c.word);
        const std::size_t writes = port.writes().size();
        EXPECT_EQ(writes, c.writes) << c.word;
        EXPECT_EQ((port.events().size() - writes) / 2, c.delays) << c.word;
        EXPECT_EQ(frameCost(c.word).writes, c.writes) << c.word;
        EXPECT_EQ(frameCost(c.word).delays, c.delays) << c.word;
    }
}

TEST_F(BusTest, OnlyTheCharacterOneIsAOneBit) {
    bus.Send("1x 0");
    const std::vector<BusEvent> odd = port.writes();
    port.clear();
    bus.Send("1000");
    EXPECT_EQ(odd, port.writes());
}

TEST_F(BusTest, LeavesTheCallersWordAsItWas) {
    const std::string word = "0010101000110000";
    std::string copy = word;
    bus.Send(copy);
    EXPECT_EQ(copy, word);
}

// Changes the bus speed while the first loop of a delay runs.
class SpeedChangingSpinner : public Spinner {
public:
    Mark spin(std::int32_t rounds, Mark from) override {
        seen.push_back(rounds);
        bus->setDelay(60);
        return from;
    }
    std::vector<std::int32_t> seen;
    Bus* bus = nullptr;
};

TEST(BusDelay, ReadsTheSpeedAfreshBeforeEachLoop) {
    RecordingPort port;
    SpeedChangingSpinner spinner;
    Bus bus(port, spinner);
    spinner.bus = &bus;
    bus.setDelay(50);
    bus.delay();
    EXPECT_EQ(spinner.seen, (std::vector<std::int32_t>{50, 600}));
}

TEST(BusDelay, HasNoWaitsUntilASpeedIsSet) {
    RecordingPort port;
    Bus bus(port, port);
    EXPECT_EQ(bus.iDelay(), 0);
    bus.Send("1");
    EXPECT_EQ(port.events(), port.writes());
    EXPECT_EQ(nominalDelay(100), std::chrono::nanoseconds(11000));
    EXPECT_EQ(nominalFrameTime("10", 100), 15 * std::chrono::nanoseconds(11000));
}

TEST(BusIdle, WritesDataLowThenEnableReleasedWithoutWaiting) {
    RecordingPort port;
    Bus bus(port, port);
    bus.setDelay(100);
    bus.idle();
    EXPECT_EQ(port.events(), parseWrites("D0 C1"));
}

// Fails one chosen write, as a port does whose device vanished mid-frame.
class FailingPort : public RecordingPort {
public:
    void Out32(std::int16_t port, std::int16_t value) override {
        if (writesSoFar++ == failAt) {
            throw PortError("port gone");
        }
        RecordingPort::Out32(port, value);
    }
    int failAt = -1;
    int writesSoFar = 0;
};

TEST(BusFailure, StopsTheFrameReturnsTheLinesToIdleOnceAndReports) {
    FailingPort port;
    Bus bus(port, port);
    port.failAt = 5;  // the clock edge of the first one bit of "10"
    EXPECT_THROW(
        {
            try {
                bus.Send("10");
            } catch (const PortError& error) {
                EXPECT_STREQ(error.what(), "port gone");
                throw;
            }
        },
        PortError);
    EXPECT_EQ(port.writes(), parseWrites("D0 C0 D128 D0 D8 D0 C1"));

    // The next frame tries again, whole.
    port.clear();
    bus.Send("10");
    EXPECT_EQ(port.writes(), parseWrites("D0 C0 D128 D0 D8 D136 D8 D0 D128 D0 C1 D128 D0"));
}

TEST(BusFailure, AFrameThatNeverMovedTheLinesIsNotIdledAgain) {
    FailingPort port;
    Bus bus(port, port);
    port.failAt = 0;
    EXPECT_THROW(bus.Send("10"), PortError);
    EXPECT_TRUE(port.writes().empty());
}

// Hears where the bus says a frame begins and ends, among the writes: "[ D0 C0 ... ]".
class FramedPort : public FailingPort {
public:
    void Out32(std::int16_t port, std::int16_t value) override {
        FailingPort::Out32(port, value);
        heard += std::string(port == kDataRegister ? " D" : " C") + std::to_string(value);
    }
    void frameBegins() override { heard += heard.empty() ? "[" : " ["; }
    void frameEnds() noexcept override { heard += " ]"; }
    std::string heard;
};

TEST(BusFrames, TellThePortWhereEachFrameBeginsAndEndsAlsoWhenAWriteFails) {
    const struct {
        int failAt;
        const char* heard;
    } cases[] = {
        {-1, "[ D0 C0 D128 D0 D8 D136 D8 D0 D128 D0 C1 D128 D0 ] [ D0 C1 ]"},
        {5, "[ D0 C0 D128 D0 D8 D0 C1 ] [ D0 C1 ]"},  // the failed frame idled inside it
        {0, "[ ] [ D0 C1 ]"},
    };
    for (const auto& c : cases) {
        FramedPort port;
        Bus bus(port, port);
        port.failAt = c.failAt;
        try {
            bus.Send("10");
        } catch (const PortError&) {
        }
        bus.idle();
        EXPECT_EQ(port.heard, c.heard) << "failing write " << c.failAt;
    }
}

TEST(BusyWaitTiming, NeverWaitsLessThanItsRounds) {
    using Clock = std::chrono::steady_clock;
    for (const std::int32_t rounds : {1, 50, 550, 11000}) {
        const auto start = Clock::now();
        busyWait().spin(rounds, std::nullopt);
        EXPECT_GE(Clock::now() - start, rounds * BusyWait::kRound) << rounds << " rounds";
    }
    RecordingPort port;
    Bus bus(port);
    bus.setDelay(50);
    const auto start = Clock::now();
    bus.delay();
    EXPECT_GE(Clock::now() - start, std::chrono::nanoseconds(5500));
}

}  // namespace
}  // namespace saa1057
