#include "frequency.hpp"

#include <gtest/gtest.h>

#include "comma_locale.hpp"

namespace saa1057 {
namespace {

const Grid& kOneKHz = kGrids[0];
const Grid& kOnePointTwoFiveKHz = kGrids[1];

TEST(Grid, IsTenTimesTheReferenceThatWordBsRefhPicks) {
    EXPECT_EQ(kOneKHz.stepHz(), 10'000);
    EXPECT_EQ(kOnePointTwoFiveKHz.stepHz(), 12'500);
    EXPECT_EQ(gridName(kOneKHz), "the 10 kHz grid of the 1 kHz reference");
    EXPECT_EQ(gridName(kOnePointTwoFiveKHz), "the 12.5 kHz grid of the 1.25 kHz reference");
    EXPECT_EQ(gridOfWordB("1100000100000000"), kOneKHz);
    EXPECT_EQ(gridOfWordB("1110000100000000"), kOnePointTwoFiveKHz);
    EXPECT_EQ(kStartGrid, kOneKHz);
    // The sender's words for REFH name the same references.
    const WordBField& refh = fieldOf(Setting::REFH);
    EXPECT_EQ(referenceName(kOneKHz), std::string(refh.choices[0].word) + " kHz");
    EXPECT_EQ(referenceName(kOnePointTwoFiveKHz), std::string(refh.choices[1].word) + " kHz");
}

TEST(Frequency, IsTheRatioInStepsOfTheGridAsAGeneralNumber) {
    struct Case {
        std::int32_t ratio;
        const Grid& grid;
        const char* withPoint;
        const char* withComma;
        bool rated;
    };
    const Case cases[] = {
        {7370, kOneKHz, "73.7", "73,7", true},   // the slider's ends
        {13070, kOneKHz, "130.7", "130,7", false},
        {10800, kOneKHz, "108", "108", true},    {9820, kOneKHz, "98.2", "98,2", true},
        {7371, kOneKHz, "73.71", "73,71", true},
        {7000, kOneKHz, "70", "70", true},       // the rated input's ends
        {6999, kOneKHz, "69.99", "69,99", false},
        {12000, kOneKHz, "120", "120", true},    {12001, kOneKHz, "120.01", "120,01", false},
        {7370, kOnePointTwoFiveKHz, "92.125", "92,125", true},
        {13070, kOnePointTwoFiveKHz, "163.375", "163,375", false},
        {9820, kOnePointTwoFiveKHz, "122.75", "122,75", false},
        {7856, kOnePointTwoFiveKHz, "98.2", "98,2", true},
        {7850, kOnePointTwoFiveKHz, "98.125", "98,125", true},
        {7371, kOnePointTwoFiveKHz, "92.1375", "92,1375", true},
        {5600, kOnePointTwoFiveKHz, "70", "70", true},
        {5599, kOnePointTwoFiveKHz, "69.9875", "69,9875", false},
        {9600, kOnePointTwoFiveKHz, "120", "120", true},
        {9601, kOnePointTwoFiveKHz, "120.0125", "120,0125", false},
        {0, kOnePointTwoFiveKHz, "0", "0", false},
        {32767, kOnePointTwoFiveKHz, "409.5875", "409,5875", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mhzText(c.ratio, c.grid), c.withPoint) << c.ratio;
        EXPECT_EQ(frequencyText(c.ratio, c.grid, ","), c.withComma) << c.ratio;
        EXPECT_EQ(withinRatedInput(c.ratio, c.grid), c.rated) << c.ratio;
    }
    EXPECT_EQ(frequencyText(9820, kOneKHz, "\u066B"), "98\u066B2");  // a separator of more than one byte
    EXPECT_EQ(ratedInputText(), "70 to 120 MHz");
}

// A program may read mhzText: the C library's locale (a German session's, once Qt has set it)
// changes neither it nor the separator the window asks for.
TEST(Frequency, IsWrittenTheSameInAnyLocale) {
    const testing_support::CommaNumbers comma;
    ASSERT_TRUE(comma.taken()) << "the build makes the locale " << testing_support::kCommaLocale;
    EXPECT_EQ(mhzText(9820, kOneKHz), "98.2");
    EXPECT_EQ(mhzText(7371, kOnePointTwoFiveKHz), "92.1375");
    EXPECT_EQ(frequencyText(9820, kOneKHz, "."), "98.2");
    EXPECT_EQ(frequencyText(13070, kOneKHz, "\u066B"), "130\u066B7");
}

TEST(Frequency, IsReadAsWrittenOnTheGridOrRefusedWithTheGridNamed) {
    const std::string onTen = "the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz (such as 98.2)";
    const std::string onTwelve =
        "the frequency must be on the 12.5 kHz grid from 92.125 to 163.375 MHz (such as 98.2)";
    const std::string offTen = "not on the 10 kHz grid of the 1 kHz reference; the nearest are ";
    const std::string offTwelve = "not on the 12.5 kHz grid of the 1.25 kHz reference; the nearest are ";
    struct Case {
        const char* text;
        const Grid& grid;
        std::int32_t ratio;   // 0 where refused
        std::string problem;  // "" where taken
    };
    const Case cases[] = {
        {"98.2", kOneKHz, 9820, ""},
        {"98.2", kOnePointTwoFiveKHz, 7856, ""},
        {"98.21", kOneKHz, 9821, ""},
        {"98.21", kOnePointTwoFiveKHz, 0, offTwelve + "98.2 and 98.2125 MHz"},
        {"98.125", kOneKHz, 0, offTen + "98.12 and 98.13 MHz"},
        {"98.125", kOnePointTwoFiveKHz, 7850, ""},
        {"98.205", kOneKHz, 0, offTen + "98.2 and 98.21 MHz"},
        {"98.205", kOnePointTwoFiveKHz, 0, offTwelve + "98.2 and 98.2125 MHz"},
        {"98.2000001", kOneKHz, 0, offTen + "98.2 and 98.21 MHz"},  // finer than a hertz
        {"98.2125000000", kOnePointTwoFiveKHz, 7857, ""},
        // The slider's ends.
        {"73.7", kOneKHz, 7370, ""},
        {"130.70", kOneKHz, 13070, ""},
        {"73.69", kOneKHz, 0, onTen},
        {"130.71", kOneKHz, 0, onTen},
        {"130.7000001", kOneKHz, 0, onTen},
        {"92.125", kOnePointTwoFiveKHz, 7370, ""},
        {"163.375", kOnePointTwoFiveKHz, 13070, ""},
        {"92.1125", kOnePointTwoFiveKHz, 0, onTwelve},
        {"163.3875", kOnePointTwoFiveKHz, 0, onTwelve},
        // The rated input's ends: 70 MHz is below the slider on both grids.
        {"70", kOneKHz, 0, onTen},
        {"70", kOnePointTwoFiveKHz, 0, onTwelve},
        {"120", kOneKHz, 12000, ""},
        {"120", kOnePointTwoFiveKHz, 9600, ""},
    };
    for (const Case& c : cases) {
        const ParsedRatio parsed = ratioOfMHzText(c.text, c.grid);
        EXPECT_EQ(parsed.problem, c.problem) << c.text << " on " << gridName(c.grid);
        EXPECT_EQ(parsed.ratio, c.ratio) << c.text << " on " << gridName(c.grid);
    }
    const std::tuple<const char*, const char*, std::int32_t> separated[] = {
        {"98,2", ",", 9820}, {"98.2", ",", 9820}, {"108.000", ".", 10800}, {"73.71", ".", 7371},
    };
    for (const auto& [text, separator, ratio] : separated) {
        EXPECT_EQ(ratioOfMHzText(text, kOneKHz, separator).ratio, ratio) << text;
    }
    EXPECT_EQ(ratioOfMHzText("98,125", kOnePointTwoFiveKHz, ",").ratio, 7850);
    for (const char* text : {"98,2", "98.-5", "", ".5", "98.", "1e2", "98.2.1", "-98.2", "00098.2"}) {
        EXPECT_EQ(ratioOfMHzText(text, kOneKHz).problem, onTen) << text;
        EXPECT_EQ(ratioOfMHzText(text, kOnePointTwoFiveKHz).problem, onTwelve) << text;
    }
}

TEST(Step, IsReadInStepsOfTheGrid) {
    EXPECT_EQ(stepOfMHzText("0.1", kOneKHz).ratio, 10);
    EXPECT_EQ(stepOfMHzText("0.1", kOnePointTwoFiveKHz).ratio, 8);
    EXPECT_EQ(stepOfMHzText("71.25", kOnePointTwoFiveKHz).ratio, 5700);
    EXPECT_EQ(stepOfMHzText("0.005", kOneKHz).problem, "the step must be on the 10 kHz grid from 0.01 to 57 MHz (such as 0.1)");
    EXPECT_EQ(stepOfMHzText("0.0125", kOneKHz).problem,
              "not on the 10 kHz grid of the 1 kHz reference; the nearest are 0.01 and 0.02 MHz");
    EXPECT_EQ(stepOfMHzText("0.015", kOnePointTwoFiveKHz).problem,
              "not on the 12.5 kHz grid of the 1.25 kHz reference; the nearest are 0.0125 and 0.025 MHz");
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
