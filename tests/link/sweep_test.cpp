#include "sweep.hpp"

#include <gtest/gtest.h>

#include "recording_port.hpp"
#include "write_script.hpp"

namespace saa1057 {
namespace {

using testing::parseWrites;
using Ratios = std::vector<std::int32_t>;
using namespace std::chrono_literals;

// Word A of 8192, 8193 and 8194 as the bus writes them: "0" + 0010000000000000 and so on.
constexpr const char* kFrame8192 =
    "D0 C0 D128 D0 D128 D0 D128 D0 D8 D136 D8 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 "
    "D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 C1 D128 D0 ";
constexpr const char* kFrame8193 =
    "D0 C0 D128 D0 D128 D0 D128 D0 D8 D136 D8 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 "
    "D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 D8 D136 D8 D0 C1 D128 D0 ";

TEST(SweepPlan, StepsInMHzOnTheGridUpOrDownWithTheStopWhenAStepLandsOnIt) {
    const std::pair<const char*, Ratios> cases[] = {
        {"87.5:88:0.1", {8750, 8760, 8770, 8780, 8790, 8800}},
        {"88:87.5:0.2", {8800, 8780, 8760}},        // downwards; 87.4 would be past the stop
        {"87.5:88:0.15", {8750, 8765, 8780, 8795}},  // 88 is off the grid of the steps
        {"98.2:98.2:0.1", {9820}},
        {"87.5:88:1", {8750}},
        {"130.6:130.70:0.05", {13060, 13065, 13070}},
        {"73.7:130.7:57", {7370, 13070}},
    };
    for (const auto& [text, ratios] : cases) {
        const auto plan = sweepOfMHzText(text, kStartGrid);
        EXPECT_TRUE(plan) << text << ": " << plan.problem;
        EXPECT_EQ(plan.value, ratios) << text;
    }
    EXPECT_EQ(sweepOfMHzText("98,2:98,4:0,1", kStartGrid, ",").value, (Ratios{9820, 9830, 9840}));
}

TEST(SweepPlan, StepsInRatios) {
    EXPECT_EQ(sweepOfRatioText("9820:9823:1").value, (Ratios{9820, 9821, 9822, 9823}));
    EXPECT_EQ(sweepOfRatioText("13070:13060:4").value, (Ratios{13070, 13066, 13062}));
    EXPECT_EQ(sweepOfRatioText("7370:7370:5700").value, (Ratios{7370}));
}

TEST(SweepPlan, NamesThePartThatBreaksItsRule) {
    const char* const mhzRule = "the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz (such as 98.2)";
    const char* const stepRule = "the step must be on the 10 kHz grid from 0.01 to 57 MHz (such as 0.1)";
    const std::pair<std::string, std::string> mhz[] = {
        {"87.5:108", "give START:STOP:STEP, such as 87.5:108:0.1"},
        {"87.5:108:0.1:2", "give START:STOP:STEP, such as 87.5:108:0.1"},
        {"", "give START:STOP:STEP, such as 87.5:108:0.1"},
        {"73.6:108:0.1", std::string("START \"73.6\": ") + mhzRule},
        {"87.5:130.71:0.1", std::string("STOP \"130.71\": ") + mhzRule},
        {"87.5::0.1", std::string("STOP \"\": ") + mhzRule},
        {"87.5:108:0", std::string("STEP \"0\": ") + stepRule},
        {"87.5:108:0.005", std::string("STEP \"0.005\": ") + stepRule},
        {"87.5:108:57.01", std::string("STEP \"57.01\": ") + stepRule},
        {"87.5:108:-0.1", std::string("STEP \"-0.1\": ") + stepRule},
        // A part that is not plain is not repeated: the message quotes the whole already.
        {"87.5:10\x1b" "8:0.1", std::string("STOP: ") + mhzRule},
        {"87.5:108:" + std::string(41, '1'), std::string("STEP: ") + stepRule},
        {"87.5:108:" + std::string(40, '1'), std::string("STEP \"") + std::string(40, '1') + "\": " + stepRule},
    };
    for (const auto& [text, problem] : mhz) {
        const auto plan = sweepOfMHzText(text, kStartGrid);
        EXPECT_FALSE(plan) << text;
        EXPECT_EQ(plan.problem, problem) << text;
        EXPECT_TRUE(plan.value.empty()) << text;
    }
    const std::pair<const char*, const char*> ratio[] = {
        {"9820:9830", "give START:STOP:STEP, such as 8750:10800:10"},
        {"7369:9830:1", "START \"7369\": the ratio must be a whole number from 7370 to 13070"},
        {"9820:98.3:1", "STOP \"98.3\": the ratio must be a whole number from 7370 to 13070"},
        {"9820:9830:0", "STEP \"0\": the step must be a whole number from 1 to 5700"},
        {"9820:9830:5701", "STEP \"5701\": the step must be a whole number from 1 to 5700"},
        {"9820:9830:-1", "STEP \"-1\": the step must be a whole number from 1 to 5700"},
    };
    for (const auto& [text, problem] : ratio) {
        EXPECT_EQ(sweepOfRatioText(text).problem, problem) << text;
    }
}

TEST(SweepList, TakesOneFrequencyOrRatioALineWithComments) {
    const auto list = listOfText("# the stations\n98.2\n  8750  # a ratio\n\n\t101.1\r\n#\n130.7", kStartGrid);
    EXPECT_TRUE(list) << list.problem;
    EXPECT_EQ(list.value, (Ratios{9820, 8750, 10110, 13070}));
    EXPECT_EQ(listOfText("108\n", kStartGrid).value, (Ratios{10800}));
}

TEST(SweepList, NamesTheFirstBadLineByItsNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"98.2\n# next\n98.255\n13071\n",
         "line 3 \"98.255\": not on the 10 kHz grid of the 1 kHz reference; the nearest are 98.25 and 98.26 MHz"},
        {"9820\n13071\n", "line 2 \"13071\": the ratio must be a whole number from 7370 to 13070"},
        {"98.2 MHz\n", "line 1 \"98.2 MHz\": the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz (such as 98.2)"},
        {"\n\n\n70\n", "line 4 \"70\": the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz (such as 98.2)"},
        {"", "no frequency or ratio in it: give one a line, in MHz (98.2) or as a ratio (9820); # starts a comment"},
        {"# only\n\n  \n", "no frequency or ratio in it: give one a line, in MHz (98.2) or as a ratio (9820); # starts a comment"},
    };
    for (const auto& [text, problem] : cases) {
        const auto list = listOfText(text, kStartGrid);
        EXPECT_FALSE(list) << text;
        EXPECT_EQ(list.problem, problem) << text;
    }
}

TEST(SweepPlan, RepeatsAndGoesBackAndForthWithoutSendingATurnTwice) {
    struct Case {
        Ratios ratios;
        std::int32_t passes;
        bool backAndForth;
        Ratios run;
    };
    const Case cases[] = {
        {{8750, 8760, 8770}, 1, false, {8750, 8760, 8770}},
        {{8750, 8760, 8770}, 2, false, {8750, 8760, 8770, 8750, 8760, 8770}},
        {{8750, 8760, 8770}, 1, true, {8750, 8760, 8770}},
        {{8750, 8760, 8770}, 2, true, {8750, 8760, 8770, 8760, 8750}},
        {{8750, 8760, 8770}, 3, true, {8750, 8760, 8770, 8760, 8750, 8760, 8770}},
        {{9820}, 3, true, {9820, 9820, 9820}},
        {{9820, 8750}, 3, true, {9820, 8750, 9820, 8750}},
    };
    for (const Case& c : cases) {
        const SweepPlan plan{c.ratios, 0ms, c.passes, c.backAndForth};
        ASSERT_EQ(plan.frames(), c.run.size()) << c.passes << " " << c.backAndForth;
        Ratios run;
        for (std::size_t i = 0; i < c.run.size(); ++i) {
            run.push_back(plan.ratioAt(i));
        }
        EXPECT_EQ(run, c.run) << c.passes << " " << c.backAndForth;
    }
    const SweepPlan forever{{8750, 8760, 8770}, 0ms, std::nullopt, true};
    EXPECT_EQ(forever.frames(), std::nullopt);
    // Every four frames the same: 8750 8760 8770 8760.
    EXPECT_EQ(forever.ratioAt(1000), 8750);
    EXPECT_EQ(forever.ratioAt(1002), 8770);
    EXPECT_EQ(forever.ratioAt(1003), 8760);
}

TEST(SweepPlan, ReadsTheDwellInMillisecondsOrSeconds) {
    const std::pair<const char*, std::chrono::milliseconds> taken[] = {
        {"50ms", 50ms}, {"2s", 2000ms},     {"1.5s", 1500ms}, {"0.005s", 5ms},
        {"0", 0ms},     {"0ms", 0ms},       {"3600s", 3600000ms}, {"3600000ms", 3600000ms},
    };
    for (const auto& [text, dwell] : taken) {
        const auto parsed = dwellOfText(text);
        EXPECT_TRUE(parsed) << text << ": " << parsed.problem;
        EXPECT_EQ(parsed.value, dwell) << text;
    }
    for (const char* text : {"50", "1.5ms", "3601s", "3600001ms", "-1s", "s", "ms", "0.0005s", "1e3ms",
                             " 5ms", "5 ms", "1.s", ".5s", "+5s", "5min", "99999999999s"}) {
        EXPECT_EQ(dwellOfText(text).problem, "the dwell must be a time from 0ms to 3600s, in ms or s (such as 50ms or 2s)")
            << text;
    }
}

TEST(SweepPlan, ReadsTheRepeatAsPassesOrForever) {
    EXPECT_EQ(passesOfText("3").value, 3);
    EXPECT_EQ(passesOfText("1000000").value, 1000000);
    const auto forever = passesOfText("forever");
    EXPECT_TRUE(forever);
    EXPECT_EQ(forever.value, std::nullopt);
    for (const char* text : {"0", "1000001", "-2", "Forever", "", "2x"}) {
        EXPECT_EQ(passesOfText(text).problem, "the repeat must be a whole number from 1 to 1000000, or forever") << text;
    }
}

// A clock the test moves by hand.
struct HandClock {
    SweepClock::time_point now{};
    std::function<SweepClock::time_point()> reader() {
        return [this] { return now; };
    }
};

// A port whose every write takes a millisecond of the hand clock, so a frame takes time.
class SlowPort : public RecordingPort {
public:
    explicit SlowPort(HandClock& clock) : clock_(clock) {}
    void Out32(std::int16_t registerAddress, std::int16_t value) override {
        RecordingPort::Out32(registerAddress, value);
        clock_.now += 1ms;
    }

private:
    HandClock& clock_;
};

class SweepRun : public ::testing::Test {
protected:
    HandClock clock;
    SlowPort port{clock};
    Tuner tuner{port, port};
};

TEST_F(SweepRun, SendsEachRatioAsAWholeWordAThenDwellsFromTheFramesEnd) {
    Sweep sweep({{8192, 8193}, 200ms, 1, false}, clock.reader());
    EXPECT_FALSE(sweep.done());
    EXPECT_EQ(sweep.reachedText(kStartGrid), "before the first step");
    clock.now += 5s;
    sweep.sendNext(tuner);
    EXPECT_EQ(port.writes(), parseWrites(kFrame8192));
    // The frame's 41 writes took 41 ms: the dwell starts when the frame is on the wire.
    EXPECT_EQ(clock.now, SweepClock::time_point{} + 5041ms);
    EXPECT_EQ(sweep.nextDue(), SweepClock::time_point{} + 5241ms);
    EXPECT_EQ(tuner.ratio(), 8192);
    EXPECT_EQ(sweep.progressText(kStartGrid), "step 1 of 2: 81.92 MHz (ratio 8192)");
    EXPECT_FALSE(sweep.done());

    clock.now += 1s;
    sweep.sendNext(tuner);
    EXPECT_EQ(port.writes(), parseWrites(std::string(kFrame8192) + kFrame8193));
    EXPECT_EQ(sweep.nextDue(), SweepClock::time_point{} + 6284ms);  // its 43 writes from 6 s
    EXPECT_EQ(sweep.progressText(kStartGrid), "step 2 of 2: 81.93 MHz (ratio 8193)");
    EXPECT_EQ(sweep.reachedText(kStartGrid), "after step 2 of 2 (81.93 MHz, ratio 8193)");
    EXPECT_TRUE(sweep.done());
}

TEST_F(SweepRun, EndsWhenStoppedAndCountsNoStepsUntilStopped) {
    Sweep sweep({{8750, 8760}, 0ms, std::nullopt, false}, clock.reader());
    for (int i = 0; i < 5; ++i) {
        sweep.sendNext(tuner);
    }
    EXPECT_FALSE(sweep.done());
    EXPECT_EQ(sweep.progressText(kStartGrid), "step 5: 87.5 MHz (ratio 8750)");
    sweep.stop();
    EXPECT_TRUE(sweep.done());
    EXPECT_EQ(sweep.reachedText(kStartGrid), "after step 5 (87.5 MHz, ratio 8750)");
}

// Fails the write it is told to, counting from 1.
class FailingPort : public RecordingPort {
public:
    explicit FailingPort(std::size_t failing) : failing_(failing) {}
    void Out32(std::int16_t registerAddress, std::int16_t value) override {
        if (++written_ == failing_) {
            throw PortError("/dev/parport0: writing the data register failed");
        }
        RecordingPort::Out32(registerAddress, value);
    }

private:
    std::size_t failing_;
    std::size_t written_ = 0;
};

TEST(SweepFailure, CountsNoStepForAFrameThePortFailedAndLeavesTheLinesIdle) {
    FailingPort port(41 + 3);  // the third write of the second frame
    Tuner tuner(port, port);
    HandClock clock;
    Sweep sweep({{8192, 8193, 8194}, 0ms, 1, false}, clock.reader());
    sweep.sendNext(tuner);
    EXPECT_THROW(sweep.sendNext(tuner), PortError);
    EXPECT_EQ(sweep.sent(), 1u);
    EXPECT_EQ(sweep.reachedText(kStartGrid), "after step 1 of 3 (81.92 MHz, ratio 8192)");
    EXPECT_EQ(port.writes(), parseWrites(std::string(kFrame8192) + "D0 C0 D0 C1"));
}

// With the 1.25 kHz reference in force, MHz count 12.5 kHz steps: a list and a sweep read there.
TEST(SweepPlan, ReadsMHzOnTheTwelvePointFiveKilohertzGrid) {
    const Grid& grid = kGrids[1];
    EXPECT_EQ(sweepOfMHzText("98.1:98.2:0.025", grid).value, (Ratios{7848, 7850, 7852, 7854, 7856}));
    EXPECT_EQ(sweepOfMHzText("98.1:98.2:0.01", grid).problem,
              "STEP \"0.01\": the step must be on the 12.5 kHz grid from 0.0125 to 71.25 MHz (such as 0.1)");
    EXPECT_EQ(listOfText("98.125\n7856\n", grid).value, (Ratios{7850, 7856}));
    EXPECT_EQ(listOfText("98.125\n98.21\n", grid).problem,
              "line 2 \"98.21\": not on the 12.5 kHz grid of the 1.25 kHz reference; the nearest are 98.2 and "
              "98.2125 MHz");
    HandClock clock;
    Sweep sweep({{9820}, 0ms, 1, false}, clock.reader());
    RecordingPort port;
    Tuner tuner{port, port};
    sweep.sendNext(tuner);
    EXPECT_EQ(sweep.progressText(grid), "step 1 of 1: 122.75 MHz (ratio 9820)");
    EXPECT_EQ(sweep.reachedText(grid, ","), "after step 1 of 1 (122,75 MHz, ratio 9820)");
}

TEST(SweepWait, ReturnsAtOnceWhenStoppedOrDue) {
    int looks = 0;
    EXPECT_FALSE(waitUntil(SweepClock::now() + 1h, [&looks] { return ++looks == 2; }));
    EXPECT_EQ(looks, 2);
    EXPECT_TRUE(waitUntil(SweepClock::now() - 1s, [] { return false; }));
}

}  // namespace
}  // namespace saa1057
