#include "word_b.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace saa1057 {
namespace {

// Choices by position in each field's list: reference, current, load-mode, phase-mode,
// current-switching, test-pin.
struct ComposeCase {
    WordBChoices choices;
    const char* wordB;
};

TEST(WordB, PutsEachSettingInItsPositions) {
    const ComposeCase cases[] = {
        {{0, 0, 0, 0, 0, 0}, "1100000100000000"},
        {{1, 4, 1, 2, 1, 3}, "1111110111110101"},
        {{1, 2, 0, 1, 1, 1}, "1110010101010100"},
        {{0, 4, 0, 0, 0, 0}, "1101110100000000"},
        {{0, 3, 0, 0, 0, 2}, "1100110100000001"},
        {{0, 1, 1, 0, 0, 0}, "1100001110000000"},
    };
    for (const ComposeCase& c : cases) {
        EXPECT_EQ(composeWordB(c.choices), c.wordB);
    }
    EXPECT_EQ(composeWordB(startChoices()), "1100000100000000");
}

// Every code of every field, read back out of a word B written by hand.
TEST(WordB, DecodesEachFieldToTheWindowsText) {
    struct Case {
        const char* wordB;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"1100000100000000",
         {"1 Khz Reference frequency", "0.023", "Load mode - asynchronous", "Automatic off",
          "Current always on", "1"}},
        {"1111110111110101",
         {"1.25 Khz Reference frequency", "2.3", "Load mode - synchronous", "Off", "Current switched",
          "Output in-lock counter"}},
        {"1100010101000100",
         {"1 Khz Reference frequency", "0.23", "Load mode - asynchronous", "On", "Current always on",
          "Reference frequency"}},
        {"1100110100000001",
         {"1 Khz Reference frequency", "0.7", "Load mode - asynchronous", "Automatic off",
          "Current always on", "Output  programmable counter"}},
        {"1100001100000000",
         {"1 Khz Reference frequency", "0.07", "Load mode - asynchronous", "Automatic off",
          "Current always on", "1"}},
        {"1100011100101000",
         {"1 Khz Reference frequency", "code 0011, not in the window's list",
          "Load mode - asynchronous", "code 01, not in the window's list", "Current always on",
          "code 1000, not in the window's list"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        for (const WordBField& field : kWordBFields) {
            texts.push_back(textOf(field, c.wordB));
        }
        EXPECT_EQ(texts, c.texts) << c.wordB;
    }
}

// Each command-line word, chosen alone over the start-up settings, and the word B it makes.
TEST(WordB, TakesEachCommandLineWordIntoItsBits) {
    struct Case {
        Setting setting;
        const char* word;
        const char* wordB;
    };
    const Case cases[] = {
        {Setting::REFH, "1", "1100000100000000"},
        {Setting::REFH, "1.25", "1110000100000000"},
        {Setting::Current, "0.023", "1100000100000000"},
        {Setting::Current, "0.07", "1100001100000000"},
        {Setting::Current, "0.23", "1100010100000000"},
        {Setting::Current, "0.7", "1100110100000000"},
        {Setting::Current, "2.3", "1101110100000000"},
        {Setting::SLA, "asynchronous", "1100000100000000"},
        {Setting::SLA, "synchronous", "1100000110000000"},
        {Setting::Phase, "Automatic off", "1100000100000000"},
        {Setting::Phase, "On", "1100000101000000"},
        {Setting::Phase, "Off", "1100000101100000"},
        {Setting::BRM, "always-on", "1100000100000000"},
        {Setting::BRM, "switched", "1100000100010000"},
        {Setting::Test, "1", "1100000100000000"},
        {Setting::Test, "Reference frequency", "1100000100000100"},
        {Setting::Test, "Output  programmable counter", "1100000100000001"},
        {Setting::Test, "Output in-lock counter", "1100000100000101"},
    };
    for (const Case& c : cases) {
        const std::optional<std::size_t> choice = choiceOf(fieldOf(c.setting), c.word);
        ASSERT_TRUE(choice) << c.word;
        WordBChoices choices = startChoices();
        choices[static_cast<std::size_t>(c.setting)] = *choice;
        EXPECT_EQ(composeWordB(choices), c.wordB) << c.word;
    }
}

TEST(WordB, FindsAChoiceByItsWordWhateverTheCaseAndSpacing) {
    EXPECT_EQ(choiceOf(fieldOf(Setting::Test), "output programmable   COUNTER"), 2u);
    EXPECT_EQ(choiceOf(fieldOf(Setting::Phase), " automatic off "), 0u);
    EXPECT_EQ(choiceOf(fieldOf(Setting::SLA), "SYNCHRONOUS"), 1u);
    EXPECT_EQ(choiceOf(fieldOf(Setting::Current), "2.30"), std::nullopt);
    EXPECT_EQ(choiceOf(fieldOf(Setting::REFH), ""), std::nullopt);
}

TEST(WordB, KnowsItsFixedBits) {
    EXPECT_FALSE(wrongFixedBit("1100000100000000"));
    EXPECT_FALSE(wrongFixedBit("1111111111111111"));
    const std::pair<const char*, std::size_t> wrong[] = {
        {"0100000100000000", 0}, {"1000000100000000", 1}, {"1100000000000000", 7}, {"11", 7},
    };
    for (const auto& [word, position] : wrong) {
        const auto fixed = wrongFixedBit(word);
        ASSERT_TRUE(fixed) << word;
        EXPECT_EQ(fixed->position, position) << word;
    }
    EXPECT_EQ(fixedBitsText(), "bit 1 at 1, bit 2 at 1 and bit 8 at 1");
}

}  // namespace
}  // namespace saa1057
