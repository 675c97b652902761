#include "words.hpp"

#include <gtest/gtest.h>

namespace saa1057 {
namespace {

struct RatioCase {
    std::int32_t ratio;
    const char* wordA;
};

TEST(ConverDB, WritesALeadingZeroAndTheRatioInFifteenBits) {
    const RatioCase cases[] = {
        {0, "0000000000000000"},     {1, "0000000000000001"},     {7370, "0001110011001010"},
        {9820, "0010011001011100"},  {10800, "0010101000110000"}, {13070, "0011001100001110"},
        {16384, "0100000000000000"}, {32767, "0111111111111111"},
        // Past 15 bits every greedy round succeeds.
        {32768, "0111111111111111"}, {100000, "0111111111111111"},
        // Nothing to subtract from a negative ratio.
        {-5, "0000000000000000"},
    };
    for (const RatioCase& c : cases) {
        EXPECT_EQ(converD_B(c.ratio), c.wordA) << "ratio " << c.ratio;
    }
}

struct WordBCase {
    std::int16_t refh;
    const char* current;
    std::int16_t sla;
    const char* phase;
    std::int16_t brm;
    const char* test;
    const char* wordB;
};

TEST(WordB, PutsEachSettingInItsPositions) {
    const WordBCase cases[] = {
        {0, "0000", 0, "00", 0, "0000", "1100000100000000"},
        {1, "1110", 1, "11", 1, "0101", "1111110111110101"},
        {1, "0010", 0, "10", 1, "0100", "1110010101010100"},
        {0, "1110", 0, "00", 0, "0000", "1101110100000000"},
    };
    for (const WordBCase& c : cases) {
        EXPECT_EQ(composeWordB(c.refh, c.current, c.sla, c.phase, c.brm, c.test), c.wordB);
    }
}

TEST(WordB, EveryTableCombinationIsSixteenBitsWithTheFixedOnes) {
    for (const CodeTable* table : {&kCurrentCodes, &kPhaseCodes, &kTestCodes}) {
        ASSERT_FALSE(table->rows.empty());
    }
    for (std::int16_t flag = 0; flag <= 1; ++flag) {
        for (const CodeRow& current : kCurrentCodes.rows) {
            for (const CodeRow& phase : kPhaseCodes.rows) {
                for (const CodeRow& test : kTestCodes.rows) {
                    const std::string word =
                        composeWordB(flag, current.code, flag, phase.code, flag, test.code);
                    ASSERT_EQ(word.size(), 16u) << word;
                    EXPECT_EQ(word.substr(0, 2), "11") << word;
                    EXPECT_EQ(word[7], '1') << word;
                }
            }
        }
    }
}

struct CodeCase {
    const CodeTable* table;
    int position;
    std::optional<std::string_view> code;
};

TEST(CodeTables, MapListPositionsToCodesAndNothingElse) {
    const CodeCase cases[] = {
        {&kCurrentCodes, 0, "0000"}, {&kCurrentCodes, 1, "0001"}, {&kCurrentCodes, 2, "0010"},
        {&kCurrentCodes, 3, "0110"}, {&kCurrentCodes, 4, "1110"}, {&kCurrentCodes, 5, std::nullopt},
        {&kCurrentCodes, -1, std::nullopt},
        {&kPhaseCodes, 0, "00"},     {&kPhaseCodes, 1, "10"},     {&kPhaseCodes, 2, "11"},
        {&kPhaseCodes, 3, std::nullopt}, {&kPhaseCodes, -1, std::nullopt},
        {&kTestCodes, 0, "0000"},    {&kTestCodes, 1, "0100"},    {&kTestCodes, 2, "0001"},
        {&kTestCodes, 3, "0101"},    {&kTestCodes, 4, std::nullopt}, {&kTestCodes, -1, std::nullopt},
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(codeAt(*c.table, c.position), c.code) << c.table->label << " at " << c.position;
    }
}

TEST(CodeTables, CarryTheWindowsItemTextsAndLabels) {
    auto items = [](const CodeTable& table) {
        std::vector<std::string_view> texts;
        for (const CodeRow& row : table.rows) {
            texts.push_back(row.item);
        }
        return texts;
    };
    using Texts = std::vector<std::string_view>;
    EXPECT_EQ(items(kCurrentCodes), (Texts{"0.023", "0.07", "0.23", "0.7", "2.3"}));
    EXPECT_EQ(items(kPhaseCodes), (Texts{"Automatic off", "On", "Off"}));
    EXPECT_EQ(items(kTestCodes), (Texts{"1", "Reference frequency", "Output  programmable counter",
                                        "Output in-lock counter"}));
    EXPECT_EQ(kCurrentCodes.label, "Current (mA)");
    EXPECT_EQ(kPhaseCodes.label, "Phase detector mode");
    EXPECT_EQ(kTestCodes.label, "Test pin");
    EXPECT_EQ(itemOf(kTestCodes, "0101"), "Output in-lock counter");
    EXPECT_EQ(itemOf(kCurrentCodes, "0011"), std::nullopt);
}

TEST(FlagTexts, NameEachStateOfTheThreeToggles) {
    struct Case {
        const FlagTexts* flag;
        const char* button;
        const char* off;
        const char* on;
    };
    const Case cases[] = {
        {&kREFHTexts, "REFH", "1 Khz Reference frequency", "1.25 Khz Reference frequency"},
        {&kSLATexts, "SLA", "Load mode - asynchronous", "Load mode - synchronous"},
        {&kBRMTexts, "BRM", "Current always on", "Current switched"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.flag->button, c.button);
        EXPECT_EQ(flagText(*c.flag, 0), c.off);
        EXPECT_EQ(flagText(*c.flag, 1), c.on);
    }
}

TEST(Frequency, IsTheRatioInTenKilohertzSteps) {
    EXPECT_DOUBLE_EQ(frequencyMHz(10800), 108.0);
    EXPECT_DOUBLE_EQ(frequencyMHz(9820), 98.2);
    EXPECT_DOUBLE_EQ(frequencyMHz(7371), 73.71);
}

}  // namespace
}  // namespace saa1057
