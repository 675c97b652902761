#include "frequency.hpp"

#include <gtest/gtest.h>

#include "comma_locale.hpp"

namespace saa1057 {
namespace {

TEST(Frequency, IsTheRatioInTenKilohertzStepsAsAGeneralNumber) {
    EXPECT_DOUBLE_EQ(frequencyMHz(10800), 108.0);
    EXPECT_DOUBLE_EQ(frequencyMHz(9820), 98.2);
    const std::tuple<std::int32_t, const char*, const char*> cases[] = {
        {10800, "108", "108"},   {9820, "98.2", "98,2"},    {7371, "73.71", "73,71"},
        {13070, "130.7", "130,7"}, {7370, "73.7", "73,7"},
    };
    for (const auto& [ratio, withPoint, withComma] : cases) {
        EXPECT_EQ(mhzText(ratio), withPoint);
        EXPECT_EQ(frequencyText(ratio, ","), withComma);
    }
    EXPECT_EQ(frequencyText(9820, "\u066B"), "98\u066B2");  // a separator of more than one byte
}

// A program may read mhzText: the C library's locale (a German session's, once Qt has set it)
// changes neither it nor the separator the window asks for.
TEST(Frequency, IsWrittenTheSameInAnyLocale) {
    const testing_support::CommaNumbers comma;
    ASSERT_TRUE(comma.taken()) << "the build makes the locale " << testing_support::kCommaLocale;
    EXPECT_EQ(mhzText(9820), "98.2");
    EXPECT_EQ(mhzText(7371), "73.71");
    EXPECT_EQ(frequencyText(9820, "."), "98.2");
    EXPECT_EQ(frequencyText(13070, "\u066B"), "130\u066B7");
}

TEST(Frequency, IsReadAsWrittenOnTheGrid) {
    const std::tuple<const char*, const char*, std::int32_t> taken[] = {
        {"98.2", ".", 9820},    {"130.70", ".", 13070}, {"108", ".", 10800}, {"73.7", ".", 7370},
        {"73.71", ".", 7371},   {"98,2", ",", 9820},    {"98.2", ",", 9820}, {"108.000", ".", 10800},
    };
    for (const auto& [text, separator, ratio] : taken) {
        const ParsedRatio parsed = ratioOfMHzText(text, separator);
        EXPECT_TRUE(parsed) << text << ": " << parsed.problem;
        EXPECT_EQ(parsed.ratio, ratio) << text;
    }
    const char* const problem =
        "the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz (such as 98.2)";
    for (const char* text : {"98.205", "73.69", "130.71", "98,2", "98.-5", "", ".5", "98.", "1e2",
                             "98.2.1", "-98.2", "00098.2"}) {
        const ParsedRatio parsed = ratioOfMHzText(text);
        EXPECT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.problem, problem) << text;
    }
}

TEST(Ratio, IsAWholeNumberInTheSlidersRange) {
    EXPECT_EQ(ratioOfRatioText("7370").ratio, 7370);
    EXPECT_EQ(ratioOfRatioText("13070").ratio, 13070);
    for (const char* text : {"7369", "13071", "98e2", "", "9820.0"}) {
        EXPECT_EQ(ratioOfRatioText(text).problem,
                  "the ratio must be a whole number from 7370 to 13070")
            << text;
    }
}

}  // namespace
}  // namespace saa1057
