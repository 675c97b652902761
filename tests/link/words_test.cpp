/*
 * Checks how a ratio becomes a 16-character word and how typed text becomes a whole number, each
 * from a table of inputs and expected results. The rows use EXPECT, so one wrong row does not hide
 * the others.
 */
#include "words.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace saa1057 {
namespace {

struct RatioCase {
    std::int32_t ratio;
    const char* wordA;
};

TEST(ConverDB, WritesALeadingZeroAndTheRatioInFifteenBits) {
    // For example, 7370 is 4096 + 2048 + 1024 + 128 + 64 + 8 + 2, which gives 0001110011001010.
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

TEST(WholeNumbers, AreReadWholeOrNotAtAll) {
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"9820", 9820}, {"-5", -5}, {"0", 0},          {"", std::nullopt},
        {"98e2", std::nullopt}, {" 98", std::nullopt}, {"98 ", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        std::int32_t value = 0;
        const bool read = readWholeNumber(text, value);
        // The value counts only when the read succeeded; otherwise "" would look like "0", since
        // both leave 0 here.
        EXPECT_EQ(read ? std::optional(value) : std::nullopt, expected) << '"' << text << '"';
    }
    EXPECT_EQ(wholeNumberRule("the ratio", kRatioRange),
              "the ratio must be a whole number from 7370 to 13070");
}

}  // namespace
}  // namespace saa1057
