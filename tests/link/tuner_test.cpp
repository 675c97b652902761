#include "tuner.hpp"

#include <gtest/gtest.h>

#include "recording_port.hpp"
#include "write_script.hpp"

namespace saa1057 {
namespace {

using testing::parseWrites;

class TunerTest : public ::testing::Test {
protected:
    RecordingPort port;
    Tuner tuner{port, port};
};

TEST_F(TunerTest, StartsWithNothingChosenAndNoWaits) {
    EXPECT_EQ(tuner.ratio(), 0);
    EXPECT_EQ(tuner.busSpeed(), 0);
    EXPECT_EQ(tuner.wordB(), "1100000100000000");
    EXPECT_TRUE(port.events().empty()) << "a tuner writes nothing until asked";
}

TEST_F(TunerTest, SendsWordAOfTheChosenRatioAtTheChosenSpeed) {
    tuner.setRatio(9820);
    tuner.setBusSpeed(3);
    tuner.sendWordA();
    EXPECT_EQ(tuner.wordA(), "0010011001011100");
    // "0" + 0010011001011100
    EXPECT_EQ(port.writes(),
              parseWrites("D0 C0 D128 D0 D128 D0 D128 D0 D8 D136 D8 D0 D128 D0 D128 D0 D8 D136 D8 D0 "
                          "D8 D136 D8 D0 D128 D0 D128 D0 D8 D136 D8 D0 D128 D0 D8 D136 D8 D0 D8 D136 "
                          "D8 D0 D8 D136 D8 D0 D128 D0 D128 D0 C1 D128 D0"));
    const std::vector<BusEvent>& events = port.events();
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[1], waitEvent(3));
    EXPECT_EQ(events[2], waitEvent(30));
}

TEST_F(TunerTest, SendsWordBOfTheChosenSettings) {
    tuner.chooseStartSettings();
    tuner.choose(Setting::Current, 4);
    tuner.choose(Setting::BRM, 1);
    EXPECT_EQ(tuner.wordB(), "1101110100010000");
    tuner.sendWordB();
    // "0" + 1101110100010000
    EXPECT_EQ(port.writes(),
              parseWrites("D0 C0 D128 D0 D8 D136 D8 D0 D8 D136 D8 D0 D128 D0 D8 D136 D8 D0 D8 D136 D8 D0 "
                          "D8 D136 D8 D0 D128 D0 D8 D136 D8 D0 D128 D0 D128 D0 D128 D0 D8 D136 D8 D0 "
                          "D128 D0 D128 D0 D128 D0 D128 D0 C1 D128 D0"));

    tuner.chooseStartSettings();
    EXPECT_EQ(tuner.wordB(), "1100000100000000");
}

TEST_F(TunerTest, RefusesAChoiceTheSettingDoesNotHave) {
    EXPECT_THROW(tuner.choose(Setting::Phase, 3), std::out_of_range);
    EXPECT_EQ(tuner.choice(Setting::Phase), 0u);
}

TEST_F(TunerTest, PutsTheLinesAtIdleAtOnce) {
    tuner.setBusSpeed(100);
    tuner.idle();
    EXPECT_EQ(port.events(), parseWrites("D0 C1"));
}

// The chip tunes on the grid of the reference in the last word B it took whole.
TEST_F(TunerTest, FollowsTheReferenceOfTheLastWordBSentWhole) {
    const Grid oneKHz{1000};
    const Grid onePointTwoFiveKHz{1250};
    EXPECT_EQ(tuner.chipGrid(), oneKHz);
    tuner.choose(Setting::REFH, 1);
    EXPECT_EQ(tuner.chipGrid(), oneKHz) << "chosen, not sent";
    tuner.sendWordB();
    EXPECT_EQ(tuner.chipGrid(), onePointTwoFiveKHz);
    tuner.setRatio(9820);
    tuner.sendWordA();
    EXPECT_EQ(tuner.chipGrid(), onePointTwoFiveKHz) << "word A leaves the reference";
    tuner.sendWord("1100000100000000");
    EXPECT_EQ(tuner.chipGrid(), oneKHz);
}

TEST(TunerFailure, KeepsTheGridWhenWordBDidNotGoOut) {
    struct Refusing : PortAccess {
        void Out32(std::int16_t, std::int16_t) override { throw PortError("LPT1: the write failed"); }
        std::string describe() const override { return "LPT1"; }
    } port;
    Tuner tuner(port);
    tuner.choose(Setting::REFH, 1);
    EXPECT_THROW(tuner.sendWordB(), PortError);
    EXPECT_EQ(tuner.chipGrid(), (Grid{1000}));
}

}  // namespace
}  // namespace saa1057
