// The sweep dialog's boxes, read by the sender's rules.
#include "sweeping.hpp"

#include <gtest/gtest.h>

namespace window {
namespace {

using namespace std::chrono_literals;

TEST(SweepBoxes, OpenOnTheBandIn100KilohertzStepsWithTheLocalesSeparator) {
    EXPECT_EQ(firstSweepTexts(","), (SweepTexts{"87,5", "108", "0,1", "200ms", "1"}));
    EXPECT_EQ(firstSweepTexts("."), (SweepTexts{"87.5", "108", "0.1", "200ms", "1"}));
}

TEST(SweepBoxes, ReadThePlan) {
    const auto plan = readSweep({" 87,5", "87.8 ", "0,1", "2s", "forever"}, saa1057::kStartGrid, ",");
    ASSERT_TRUE(plan) << plan.problem;
    EXPECT_EQ(plan.value.ratios, (std::vector<std::int32_t>{8750, 8760, 8770, 8780}));
    EXPECT_EQ(plan.value.dwell, 2000ms);
    EXPECT_EQ(plan.value.passes, std::nullopt);
    EXPECT_FALSE(plan.value.backAndForth);
    EXPECT_EQ(readSweep({"108", "107.9", "0.05", "0", "2"}, saa1057::kStartGrid, ".").value.ratios, (std::vector<std::int32_t>{10800, 10795, 10790}));
}

TEST(SweepBoxes, NameTheBoxWhatWasTypedAndTheRule) {
    const std::pair<SweepTexts, const char*> cases[] = {
        {{"", "108", "0.1", "200ms", "1"}, "Start \"\": the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz (such as 98.2)"},
        {{"87.5", "131", "0.1", "200ms", "1"}, "Stop \"131\": the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz (such as 98.2)"},
        {{"87.5", "108", "0", "200ms", "1"}, "Step \"0\": the step must be on the 10 kHz grid from 0.01 to 57 MHz (such as 0.1)"},
        {{"87.5", "108", "0.1", "200", "1"}, "Dwell \"200\": the dwell must be a time from 0ms to 3600s, in ms or s (such as 50ms or 2s)"},
        {{"87.5", "108", "0.1", "200ms", "never"}, "Repeat \"never\": the repeat must be a whole number from 1 to 1000000, or forever"},
    };
    for (const auto& [typed, problem] : cases) {
        EXPECT_EQ(readSweep(typed, saa1057::kStartGrid, ".").problem, problem);
    }
}

// Read on the grid the chip tunes on: with 1.25 kHz in force the FM band's start is below the
// slider's, and a refusal names the grid.
TEST(SweepBoxes, ReadTheGridTheChipTunesOn) {
    const saa1057::Grid onePointTwoFive{1250};
    EXPECT_EQ(readSweep({"98.1", "98.2", "0.025", "0", "1"}, onePointTwoFive, ".").value.ratios,
              (std::vector<std::int32_t>{7848, 7850, 7852, 7854, 7856}));
    EXPECT_EQ(readSweep(firstSweepTexts("."), onePointTwoFive, ".").problem,
              "Start \"87.5\": the frequency must be on the 12.5 kHz grid from 92.125 to 163.375 MHz (such as 98.2)");
    EXPECT_EQ(readSweep({"98.2", "98.21", "0.1", "0", "1"}, onePointTwoFive, ".").problem,
              "Stop \"98.21\": not on the 12.5 kHz grid of the 1.25 kHz reference; the nearest are 98.2 and 98.2125 MHz");
}

}  // namespace
}  // namespace window
