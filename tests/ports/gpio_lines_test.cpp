#include "gpio_lines.hpp"

#include <gtest/gtest.h>

namespace saa1057 {
namespace {

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

using Kind = GpioChipRef::Kind;

TEST(GpioLines, ReadsTheChipAndTheThreeLinesInBusOrder) {
    const GpioLines lines = parseGpioLines("gpiochip0:GPIO17,27,!GPIO22");
    EXPECT_EQ(lines.chip.kind, Kind::Name);
    EXPECT_EQ(lines.chip.text, "gpiochip0");
    const GpioLineRef& clock = lines.line(BusLine::Clock);
    EXPECT_EQ(clock.name, "GPIO17");
    EXPECT_FALSE(clock.offset);
    EXPECT_FALSE(clock.activeLow);
    const GpioLineRef& data = lines.line(BusLine::Data);
    EXPECT_EQ(data.offset, 27u);
    EXPECT_FALSE(data.activeLow);
    const GpioLineRef& enable = lines.line(BusLine::Enable);
    EXPECT_EQ(enable.name, "GPIO22");
    EXPECT_TRUE(enable.activeLow);
    EXPECT_EQ(lines.describe(), "gpiochip0: clock GPIO17, data 27, enable !GPIO22");
}

// What a user types between the commas: the spaces around them are no part of a line.
TEST(GpioLines, SpacesAroundTheCommasDoNotCount) {
    const GpioLines lines = parseGpioLines("gpiochip0: 17 , GPIO27,  ! GPIO22 ");
    EXPECT_EQ(lines.line(BusLine::Clock).offset, 17u);
    EXPECT_EQ(lines.line(BusLine::Data).name, "GPIO27");
    EXPECT_EQ(lines.line(BusLine::Enable).name, "GPIO22");
    EXPECT_TRUE(lines.line(BusLine::Enable).activeLow);
    EXPECT_EQ(lines.describe(), "gpiochip0: clock 17, data GPIO27, enable !GPIO22");
    // Within a name they stay: some chips name lines with spaces.
    EXPECT_EQ(parseGpioLines("gpiochip0:LED 1,2,3").line(BusLine::Clock).name, "LED 1");
}

// What the operator wrote comes back by the quoting rule: an escape sequence in a path or a
// line name must not drive the terminal that shows "sent to ..." or the window's footer.
TEST(GpioLines, DescribesTheChipAndLinesQuotedWhereTheyAreNotPlain) {
    EXPECT_EQ(parseGpioLines("./\x1b[31mchip:0,1,2").describe(),
              "\"./\\x1B[31mchip\": clock 0, data 1, enable 2");
    EXPECT_EQ(parseGpioLines("gpiochip0:GPIO17,GPIO\x1b[2J27,!GPIO22\x07").describe(),
              "gpiochip0: clock GPIO17, data \"GPIO\\x1B[2J27\", enable !\"GPIO22\\x07\"");
}

TEST(GpioLines, TellsAPathANameAndALabelApart) {
    const struct {
        const char* text;
        Kind kind;
        const char* chip;
    } cases[] = {
        {"/dev/gpiochip2:0,1,2", Kind::Path, "/dev/gpiochip2"},
        {"gpiochip12:0,1,2", Kind::Name, "gpiochip12"},
        {"pinctrl-bcm2711:0,1,2", Kind::Label, "pinctrl-bcm2711"},
        {"gpiochipX:0,1,2", Kind::Label, "gpiochipX"},
        {"INT3450:00:0,1,2", Kind::Label, "INT3450:00"},  // the last colon ends the chip
        {"./by-path/chip:0,1,2", Kind::Path, "./by-path/chip"},
    };
    for (const auto& c : cases) {
        const GpioLines lines = parseGpioLines(c.text);
        EXPECT_EQ(lines.chip.kind, c.kind) << c.text;
        EXPECT_EQ(lines.chip.text, c.chip) << c.text;
    }
}

TEST(GpioLines, RefusesBadTextWithOneMessageEach) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"gpiochip0", "give the chip and its three lines as CHIP:CLOCK,DATA,ENABLE, such as "
                      "gpiochip0:GPIO17,GPIO27,GPIO22 or gpiochip0:17,27,!22"},
        {":1,2,3", "give the chip and its three lines as CHIP:CLOCK,DATA,ENABLE, such as "
                   "gpiochip0:GPIO17,GPIO27,GPIO22 or gpiochip0:17,27,!22"},
        {"gpiochip0:17,27", "give three lines after the chip, CHIP:CLOCK,DATA,ENABLE, not 2; such as "
                            "gpiochip0:GPIO17,GPIO27,GPIO22 or gpiochip0:17,27,!22"},
        {"gpiochip0:1,2,3,4", "give three lines after the chip, CHIP:CLOCK,DATA,ENABLE, not 4; such "
                              "as gpiochip0:GPIO17,GPIO27,GPIO22 or gpiochip0:17,27,!22; a line whose "
                              "name holds a comma is given by its offset"},
        {"gpiochip0:GPIO:A,1,2", "a line name cannot hold a colon, since the last colon ends the chip; "
                                 "give that line by its offset"},
        {"gpiochip0:A,B:C,D", "a line name cannot hold a colon, since the last colon ends the chip; give "
                              "that line by its offset"},
        {"gpiochip0:1,2,!!x", "the enable line !!x: one leading ! marks an active-low line; a line "
                              "whose name starts with ! is given by its offset"},
        {"gpiochip0:0x11,1,2", "the clock line 0x11 is no offset: write an offset in decimal digits, such "
                               "as 17, or give a line name"},
        {"gpiochip0:1,-1,2", "the data line -1 is no offset: write an offset in decimal digits, such as "
                             "17, or give a line name"},
        {"gpiochip0:1, ,2", "no data line given; each line is an offset or a line name, with a leading ! "
                            "for an active-low line"},
        {"gpiochip0:17,,22", "no data line given; each line is an offset or a line name, with a "
                             "leading ! for an active-low line"},
        {"gpiochip0:17,27,!", "no enable line given; each line is an offset or a line name, with a "
                              "leading ! for an active-low line"},
        {"gpiochip0:99999999999,1,2", "the clock line 99999999999 is no line offset a chip can have"},
        // Found by fuzzing: a part too long for any chip was repeated whole, after the whole
        // value had been repeated already.
        {"gpiochip0:1,2," + std::string(250, '1'),
         "the enable line \"" + std::string(40, '1') + "\"... (250 characters) is no line offset a "
         "chip can have"},
        {"gpiochip0:" + std::string(41, 'L') + ",2,!" + std::string(41, 'L'),
         "the clock and enable lines are both \"" + std::string(40, 'L') + "\"... (41 characters); "
         "each bus line needs a line of its own"},
        {"gpiochip0:17,27,17", "the clock and enable lines are both 17; each bus line needs a line of "
                               "its own"},
        {"gpiochip0:5,05,6", "the clock and data lines are both 5; each bus line needs a line of its "
                             "own"},
        {"gpiochip0:1,GPIO4,!GPIO4", "the data and enable lines are both GPIO4; each bus line needs a "
                                     "line of its own"},
        // Found by fuzzing: every byte of the part written as \xHH made a quoted part of 40
        // bytes 160 characters long, and the message, which quotes the whole value too, a screenful.
        {"gpiochip0:1,2,!!" + std::string(60, '\xFF'),
         "the enable line \"!!" + repeated("\\xFF", 9) + "\"... (62 characters): one leading ! marks an "
         "active-low line; a line whose name starts with ! is given by its offset"},
        {"gpiochip0:\x1b[2Jx,\x1b[2Jx,3", "the clock and data lines are both \"\\x1B[2Jx\"; each bus "
                                        "line needs a line of its own"},
    };
    for (const auto& c : cases) {
        try {
            parseGpioLines(c.text);
            ADD_FAILURE() << c.text << " was taken";
        } catch (const GpioLinesError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.text;
        }
    }
}

}  // namespace
}  // namespace saa1057
