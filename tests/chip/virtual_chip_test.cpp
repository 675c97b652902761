#include "virtual_chip.hpp"

#include <gtest/gtest.h>

#include <bitset>
#include <vector>

#include "bus.hpp"
#include "comma_locale.hpp"
#include "word_b.hpp"
#include "words.hpp"
#include "write_script.hpp"

namespace saa1057 {
namespace {

using testing::parseWrites;

class ChipTest : public ::testing::Test {
protected:
    ChipTest() {
        chip.addListener([this](const FrameReport& frame) { lines.push_back(frameLine(frame)); });
    }
    void send(const std::string& word) { bus.Send(word); }
    void play(const std::string& script) {
        for (const BusEvent& write : parseWrites(script)) {
            chip.Out32(write.registerAddress, static_cast<std::int16_t>(write.value));
        }
    }

    VirtualChip chip;
    Bus bus{chip};
    std::vector<std::string> lines;
};

// Every combination of the window's choices reaches the chip as the word it stands for, without
// a fault. Each choice is written out alone over the start-up word 1100000100000000, in the
// window's order; a combination's word is the start-up word with each field's bits changed as
// its choice alone changes them (the fields share no bit).
TEST_F(ChipTest, TakesEveryWordBTheWindowCanBuild) {
    using Word = std::bitset<16>;
    const Word start("1100000100000000");
    const std::vector<std::vector<const char*>> alone = {
        {"1100000100000000", "1110000100000000"},  // reference: 1, 1.25 kHz
        {"1100000100000000", "1100001100000000", "1100010100000000", "1100110100000000",
         "1101110100000000"},                      // current: 0.023, 0.07, 0.23, 0.7, 2.3 mA
        {"1100000100000000", "1100000110000000"},  // load mode: asynchronous, synchronous
        {"1100000100000000", "1100000101000000", "1100000101100000"},  // phase: automatic off, on, off
        {"1100000100000000", "1100000100010000"},  // current always on, switched
        {"1100000100000000", "1100000100000100", "1100000100000001",
         "1100000100000101"},                      // test pin: 1, reference, programmable, in-lock
    };
    ASSERT_EQ(alone.size(), kWordBFieldCount);
    int combinations = 0;
    WordBChoices choices{};
    const auto each = [&](auto&& self, std::size_t field) -> void {
        if (field == kWordBFieldCount) {
            Word expected = start;
            for (std::size_t f = 0; f < kWordBFieldCount; ++f) {
                expected ^= start ^ Word(alone[f][choices[f]]);
            }
            send(composeWordB(choices));
            ASSERT_TRUE(chip.wordB().has_value());
            EXPECT_EQ(chip.wordB()->word, expected.to_string());
            EXPECT_FALSE(chip.lastFault().has_value()) << expected;
            ++combinations;
            return;
        }
        ASSERT_EQ(kWordBFields[field].choices.size(), alone[field].size()) << kWordBFields[field].key;
        for (choices[field] = 0; choices[field] < alone[field].size(); ++choices[field]) {
            self(self, field + 1);
        }
    };
    each(each, 0);
    EXPECT_EQ(combinations, 480);
    EXPECT_EQ(chip.framesReceived(), 480);
}

TEST_F(ChipTest, EveryRatioDecodesToItsNAndFrequency) {
    for (std::int32_t ratio = kRatioRange.lowest; ratio <= kRatioRange.highest; ratio += 37) {
        send(converD_B(ratio));
        ASSERT_TRUE(chip.wordA().has_value());
        EXPECT_EQ(chip.wordA()->ratio(), ratio);
    }
    lines.clear();
    for (std::int32_t ratio : {kRatioRange.lowest, 9820, 10800, 7371, kRatioRange.highest}) {
        send(converD_B(ratio));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "A 0001110011001010 ratio=7370 mhz=73.7",
                         "A 0010011001011100 ratio=9820 mhz=98.2",
                         "A 0010101000110000 ratio=10800 mhz=108",
                         "A 0001110011001011 ratio=7371 mhz=73.71",
                         "A 0011001100001110 ratio=13070 mhz=130.7 outside-rated-input=\"70 to 120 MHz\"",
                     }));
}

// The frequency is word A's ratio on the grid of word B's reference: each line that changes it
// says what the chip now tunes to, and when that is beyond the rated input, sent all the same.
TEST_F(ChipTest, TellsTheFrequencyFromBothWordsItHolds) {
    send("1110000100000000");  // 1.25 kHz before any word A: no frequency yet
    send(converD_B(9820));
    send(converD_B(7856));
    send("1110000100000001");  // the same reference: the frequency stays
    send("1100000100000000");  // back to 1 kHz
    send(converD_B(7000));
    send(converD_B(6999));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "B 1110000100000000 reference=\"1.25 Khz Reference frequency\" current=\"0.023\" "
                         "load-mode=\"Load mode - asynchronous\" phase-mode=\"Automatic off\" "
                         "current-switching=\"Current always on\" test-pin=\"1\"",
                         "A 0010011001011100 ratio=9820 mhz=122.75 outside-rated-input=\"70 to 120 MHz\"",
                         "A 0001111010110000 ratio=7856 mhz=98.2",
                         "B 1110000100000001 reference=\"1.25 Khz Reference frequency\" current=\"0.023\" "
                         "load-mode=\"Load mode - asynchronous\" phase-mode=\"Automatic off\" "
                         "current-switching=\"Current always on\" test-pin=\"Output  programmable counter\"",
                         "B 1100000100000000 reference=\"1 Khz Reference frequency\" current=\"0.023\" "
                         "load-mode=\"Load mode - asynchronous\" phase-mode=\"Automatic off\" "
                         "current-switching=\"Current always on\" test-pin=\"1\" mhz=78.56",
                         "A 0001101101011000 ratio=7000 mhz=70",
                         "A 0001101101010111 ratio=6999 mhz=69.99 outside-rated-input=\"70 to 120 MHz\"",
                     }));
    EXPECT_EQ(chip.grid(), (Grid{1000}));
}

// The lines are for programs: a German session's locale leaves the point a point.
TEST_F(ChipTest, ItsLinesReadTheSameInAnyLocale) {
    const testing_support::CommaNumbers comma;
    ASSERT_TRUE(comma.taken()) << "the build makes the locale " << testing_support::kCommaLocale;
    send(converD_B(9820));
    send(converD_B(7371));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "A 0010011001011100 ratio=9820 mhz=98.2",
                         "A 0001110011001011 ratio=7371 mhz=73.71",
                     }));
}

TEST_F(ChipTest, WordBLineNamesEverySettingInTheWindowsWords) {
    send("1111110111110101");
    send("1100011110100011");
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "B 1111110111110101 reference=\"1.25 Khz Reference frequency\" "
                         "current=\"2.3\" load-mode=\"Load mode - synchronous\" "
                         "phase-mode=\"Off\" current-switching=\"Current switched\" "
                         "test-pin=\"Output in-lock counter\"",
                         "B 1100011110100011 reference=\"1 Khz Reference frequency\" "
                         "current=\"code 0011, not in the window's list\" "
                         "load-mode=\"Load mode - synchronous\" "
                         "phase-mode=\"code 01, not in the window's list\" "
                         "current-switching=\"Current always on\" "
                         "test-pin=\"code 0011, not in the window's list\"",
                     }));
}

TEST_F(ChipTest, KeepsTheLastFrameForTheMonitor) {
    send("10");
    ASSERT_TRUE(chip.lastFrame().has_value());
    // A short word is a fault, but its trace is still there to look at.
    send(converD_B(10800));
    const FrameReport& frame = *chip.lastFrame();
    EXPECT_EQ(frame.trace.size(), 1u + 1 + 17 * 2 + 5 * 2 + 1 + 2);
    EXPECT_EQ(frame.pulses.size(), 17u);
    ASSERT_TRUE(frame.load.has_value());
    EXPECT_EQ(*frame.load, frame.trace.size() - 2);
    EXPECT_EQ(frame.trace.front(), (Lines{false, false, false}));
    EXPECT_EQ(frame.trace[1], (Lines{false, false, true}));
    EXPECT_EQ(frame.trace.back(), (Lines{false, false, false}));
    EXPECT_EQ(chip.framesReceived(), 1);
}

// Frames the chip could not take: what went wrong, and where, instead of a word.
TEST_F(ChipTest, ReportsFramesTheChipCouldNotTake) {
    const std::string zeroPulses16 = [] {
        std::string s;
        for (int i = 0; i < 16; ++i) s += "D128 D0 ";
        return s;
    }();
    struct Case {
        const char* fault;
        std::function<void()> act;
        std::string line;
        std::string then = "";  // a frame after it, in the same writes
    };
    const Case cases[] = {
        {"too few pulses", [&] { send("000000000000000"); },
         "fault bit=16 write=34 \"16 clock pulses under the enable line; a frame has 17 (a "
         "leading 0 and 16 bits)\""},
        {"too many pulses", [&] { send("00000000000000000"); },
         "fault bit=18 write=38 \"18 clock pulses under the enable line; a frame has 17 (a "
         "leading 0 and 16 bits)\""},
        {"no leading zero", [&] { play("C0 D8 D136 D8 D0 " + zeroPulses16 + "C1 D128 D0"); },
         "fault bit=17 write=38 \"no leading zero bit: the first bit of the frame was 1\""},
        {"data moves under a high clock", [&] { play("C0 D128 D136 D128 D0 C1"); },
         "fault bit=1 write=3 \"the data line changed while the clock was high\""},
        {"enable moves under a high clock", [&] { play("C0 D128 C1 D0"); },
         "fault bit=1 write=3 \"the enable line moved while the clock was high\""},
        {"frame opened with the clock high", [&] { play("D128 C0 D0 C1 D0"); },
         "fault bit=0 write=1 \"the enable line moved while the clock was high\""},
        {"data and clock in one write", [&] { play("C0 D136 D0 C1"); },
         "fault bit=0 write=2 \"the data line changed in the same write as a clock edge\""},
        {"word B without its second kind bit", [&] { send("1000000100000000"); },
         "fault bit=17 write=42 \"word B bit 2 is 0; this tool always sends 1 there (a kind bit: word B "
         "starts with 11)\""},
        {"word B without its FM bit", [&] { send("1100000000000000"); },
         "fault bit=17 write=42 \"word B bit 8 is 0; this tool always sends 1 there (FM)\""},
        {"no load pulse before the next frame",
         [&] { play("C0 D128 D0 " + zeroPulses16 + "C1 C0 D128 D0 " + zeroPulses16 + "C1 D128 D0"); },
         "fault bit=17 write=37 \"no load pulse: the enable line opened a new frame first\"",
         "A 0000000000000000 ratio=0 mhz=0 outside-rated-input=\"70 to 120 MHz\""},
        {"no load pulse at the end", [&] { play("C0 D128 D0 " + zeroPulses16 + "C1"); chip.endOfWrites(); },
         "fault bit=17 write=36 \"no load pulse after the enable line returned to idle\""},
    };
    for (const Case& c : cases) {
        lines.clear();
        c.act();
        chip.endOfWrites();
        std::vector<std::string> expected{c.line};
        if (!c.then.empty()) expected.push_back(c.then);
        EXPECT_EQ(lines, expected) << c.fault;

        // The chip finds its feet again: the next whole frame is taken.
        lines.clear();
        send(converD_B(9820));
        EXPECT_EQ(lines, std::vector<std::string>{"A 0010011001011100 ratio=9820 mhz=98.2"})
            << "after " << c.fault;
    }
    EXPECT_FALSE(chip.wordB().has_value()) << "no faulty word B may be held";
}

TEST_F(ChipTest, IgnoresClockPulsesOutsideAFrame) {
    // A port driver probing the data register with the enable line at idle.
    play("D128 D0 D136 D8 D255 D0");
    EXPECT_TRUE(lines.empty());
    send(converD_B(10800));
    EXPECT_EQ(lines, std::vector<std::string>{"A 0010101000110000 ratio=10800 mhz=108"});
}

}  // namespace
}  // namespace saa1057
