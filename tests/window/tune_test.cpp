// Tune to…: what the operator types and what it tunes to, or the line the dialog shows.
#include "tune.hpp"

#include <gtest/gtest.h>

namespace window {
namespace {

TEST(Tune, ReadsMHzAndRatiosByTheSendersRules) {
    const char* const mhzRule = ": the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz (such as 98.2)";
    const char* const ratioRule = ": the ratio must be a whole number from 7370 to 13070";
    const struct {
        TuneUnit unit;
        const char* typed;
        const char* separator;
        std::int32_t ratio;  // 0 where refused
        std::string problem;
    } cases[] = {
        {TuneUnit::MHz, "98.2", ".", 9820, ""},
        {TuneUnit::MHz, " 98.20\t", ".", 9820, ""},
        {TuneUnit::MHz, "98,2", ",", 9820, ""},
        {TuneUnit::MHz, "98.2", ",", 9820, ""},
        {TuneUnit::MHz, "98,2", ".", 0, std::string("\"98,2\"") + mhzRule},
        {TuneUnit::MHz, "130.71", ".", 0, std::string("\"130.71\"") + mhzRule},
        {TuneUnit::MHz, "  ", ".", 0, std::string("Nothing typed") + mhzRule},
        {TuneUnit::MHz, "98.205", ".", 0, "\"98.205\": not on the 10 kHz grid of the 1 kHz reference; the nearest are 98.2 and 98.21 MHz"},
        {TuneUnit::Ratio, "13070", ".", 13070, ""},
        {TuneUnit::Ratio, " 7369 ", ".", 0, std::string("\"7369\"") + ratioRule},
        {TuneUnit::Ratio, "", ".", 0, std::string("Nothing typed") + ratioRule},
    };
    for (const auto& c : cases) {
        const saa1057::ParsedRatio parsed = readTuning(c.unit, c.typed, saa1057::kStartGrid, c.separator);
        EXPECT_EQ(parsed.problem, c.problem) << c.typed;
        if (c.problem.empty()) {
            EXPECT_EQ(parsed.ratio, c.ratio) << c.typed;
        }
    }
}

// Typing is outside text, of any length: the line repeats it as the sender repeats a value,
// quoted, escaped and cut, so that the dialog stays small and nothing in it is markup or control.
TEST(Tune, RepeatsWhatWasTypedQuotedAndCut) {
    const char* const mhzRule = ": the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz (such as 98.2)";
    const std::pair<std::string, std::string> cases[] = {
        {"<h1><font color=red>BIG</font></h1>", "\"<h1><font color=red>BIG</font></h1>\""},
        {std::string(3000, '9'), "\"9999999999999999999999999999999999999999\"... (3000 characters)"},
        {"9\x1B[31m8 \"a\\b\"", "\"9\\x1B[31m8 \\\"a\\\\b\\\"\""},
        {"A&B", "\"A&B\""},
    };
    for (const auto& [typed, shown] : cases) {
        EXPECT_EQ(readTuning(TuneUnit::MHz, typed, saa1057::kStartGrid, ".").problem, shown + mhzRule) << typed;
    }
}

TEST(Tune, OffersThePresentTuningInTheUnitAsked) {
    const saa1057::Grid onePointTwoFive{1250};
    EXPECT_EQ(presentTuning(TuneUnit::MHz, 9820, saa1057::kStartGrid, ","), "98,2");
    EXPECT_EQ(presentTuning(TuneUnit::MHz, 10800, saa1057::kStartGrid, "."), "108");
    EXPECT_EQ(presentTuning(TuneUnit::Ratio, 9820, saa1057::kStartGrid, ","), "9820");
    EXPECT_EQ(presentTuning(TuneUnit::MHz, 9820, onePointTwoFive, ","), "122,75");
    EXPECT_EQ(presentTuning(TuneUnit::Ratio, 9820, onePointTwoFive, "."), "9820");
}

}  // namespace
}  // namespace window
