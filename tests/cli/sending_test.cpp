#include "sending.hpp"

#include <gtest/gtest.h>

#include "fake_ppdev.hpp"

namespace saa1057::cli {
namespace {

using testing::FakePpdev;
using Calls = std::vector<std::string>;

// Word A of 8192, 8193 and 8194 as the port's registers take them.
constexpr const char* kFrame8192 =
    "D0 C0 D128 D0 D128 D0 D128 D0 D8 D136 D8 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 "
    "D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 C1 D128 D0";
constexpr const char* kFrame8193 =
    "D0 C0 D128 D0 D128 D0 D128 D0 D8 D136 D8 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 "
    "D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 D8 D136 D8 D0 C1 D128 D0";
constexpr const char* kFrame8194 =
    "D0 C0 D128 D0 D128 D0 D128 D0 D8 D136 D8 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 "
    "D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 D8 D136 D8 D0 D128 D0 C1 D128 D0";

// The calls with each run of register writes written short in one string: "D0 C1 D0 C0 ...".
Calls shortened(const Calls& calls) {
    Calls out;
    bool inWrites = false;
    for (const std::string& call : calls) {
        const bool data = call.rfind("PPWDATA 7 ", 0) == 0;
        if (!data && call.rfind("PPWCONTROL 7 ", 0) != 0) {
            out.push_back(call);
            inWrites = false;
            continue;
        }
        const std::string write = (data ? "D" : "C") + call.substr(call.rfind(' ') + 1);
        if (inWrites) {
            out.back() += " " + write;
        } else {
            out.push_back(write);
        }
        inWrites = true;
    }
    return out;
}

std::string joined(std::initializer_list<std::string> frames) {
    std::string all;
    for (const std::string& frame : frames) {
        all += (all.empty() ? "" : " ") + frame;
    }
    return all;
}

class SweepOnPpdev : public ::testing::Test {
protected:
    SendOutcome run(const std::vector<std::string>& arguments, SendHooks hooks = {}) {
        PpdevPort port("/dev/parport0", system);
        hooks.afterStep = [this](const Sweep& sweep) { steps.push_back(sweep.progressText(saa1057::kStartGrid)); };
        return sendFrames(port, parseSendArguments(arguments), hooks);
    }

    FakePpdev system;
    std::vector<std::string> steps;
};

TEST_F(SweepOnPpdev, ClaimsThePortOnceAndSendsEachStepAsOneWholeFrame) {
    const SendOutcome outcome = run({"--sweep-ratio", "8192:8194:1", "--delay", "50"});
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(outcome.frames, 3u);
    EXPECT_EQ(outcome.reached, "after step 3 of 3 (81.94 MHz, ratio 8194)");
    EXPECT_EQ(shortened(system.calls), (Calls{"open /dev/parport0", "lock 7", "claim 7 within 2000", 
                                              joined({"D0 C1", kFrame8192, kFrame8193, kFrame8194}), "release 7",
                                              "close 7"}));
    EXPECT_EQ(steps, (std::vector<std::string>{"step 1 of 3: 81.92 MHz (ratio 8192)",
                                               "step 2 of 3: 81.93 MHz (ratio 8193)",
                                               "step 3 of 3: 81.94 MHz (ratio 8194)"}));
}

TEST_F(SweepOnPpdev, StopsBetweenFramesAndSaysHowFarItGot) {
    SendHooks hooks;
    hooks.stopRequested = [this] { return steps.size() == 2; };
    const SendOutcome outcome = run({"--sweep-ratio", "8192:8194:1"}, hooks);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.frames, 2u);
    EXPECT_EQ(outcome.reached, "after step 2 of 3 (81.93 MHz, ratio 8193)");
    EXPECT_EQ(shortened(system.calls), (Calls{"open /dev/parport0", "lock 7", "claim 7 within 2000",
                                              joined({"D0 C1", kFrame8192, kFrame8193}), "release 7", "close 7"}));
}

TEST_F(SweepOnPpdev, AStopCutsTheDwellShort) {
    SendHooks hooks;
    hooks.stopRequested = [this] { return !steps.empty(); };
    // An hour's dwell: only the stop can end the wait after the first frame.
    const SendOutcome outcome = run({"--sweep-ratio", "8192:8194:1", "--dwell", "3600s"}, hooks);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.reached, "after step 1 of 3 (81.92 MHz, ratio 8192)");
}

TEST_F(SweepOnPpdev, SendsNothingWhenStoppedBeforeTheFirstFrame) {
    SendHooks hooks;
    hooks.stopRequested = [] { return true; };
    const SendOutcome outcome = run({"--sweep-ratio", "8192:8194:1"}, hooks);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.frames, 0u);
    EXPECT_EQ(outcome.reached, "before the first step");
    EXPECT_TRUE(system.calls.empty());
}

TEST_F(SweepOnPpdev, SendsWordBOnceBeforeTheSteps) {
    const SendOutcome outcome = run({"--sweep-ratio", "8192:8193:1", "--word-b", "1100000100000000", "--repeat", "2"});
    EXPECT_EQ(outcome.frames, 5u);
    const char* const wordB =
        "D0 C0 D128 D0 D8 D136 D8 D0 D8 D136 D8 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 D8 D136 D8 D0 "
        "D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 D128 D0 C1 D128 D0";
    EXPECT_EQ(shortened(system.calls),
              (Calls{"open /dev/parport0", "lock 7", "claim 7 within 2000",
                     joined({"D0 C1", wordB, kFrame8192, kFrame8193, kFrame8192, kFrame8193}), "release 7", "close 7"}));
}

TEST_F(SweepOnPpdev, EndsAtAPortFailureWithTheLinesIdle) {
    system.writesLeft = 2 + 41 + 2;  // the claim's idle writes, a frame, two writes of the next
    EXPECT_THROW(run({"--sweep-ratio", "8192:8194:1"}), PortError);
    EXPECT_EQ(steps, (std::vector<std::string>{"step 1 of 3: 81.92 MHz (ratio 8192)"}));
    EXPECT_EQ(shortened(system.calls), (Calls{"open /dev/parport0", "lock 7", "claim 7 within 2000", 
                                              joined({"D0 C1", kFrame8192, "D0 C0 D128"}), "release 7", "close 7",
                                              // the lines back to idle, on the port had again
                                              "open /dev/parport0", "lock 7", "claim 7 within 2000",
                                              "D0 C1 D0 C1", "release 7", "close 7"}));
}

}  // namespace
}  // namespace saa1057::cli
