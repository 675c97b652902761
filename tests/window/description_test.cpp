// The window as the description gives it to every face, written out from the window's drawing.
#include "description.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace window {
namespace {

TEST(Description, EveryControlHasItsKindContainerPlaceAndCaption) {
    struct Expected {
        const char* name;
        Kind kind;
        const char* container;
        int left, top, width, height;
        const char* caption;
    };
    const Expected window[] = {
        {"Form1", Kind::Window, "Form1", 0, 0, 5085, 5445, "SAA1057 Radio tuning PLL (FM)"},
        {"Frame2", Kind::Frame, "Form1", 420, 120, 3435, 1635, "Word 'A'"},
        {"Frame1", Kind::Frame, "Form1", 420, 1920, 4215, 2955, "Word 'B'"},
        {"scvDel", Kind::VerticalScrollBar, "Form1", 4200, 600, 195, 1155, ""},
        {"Label5", Kind::Label, "Form1", 4500, 960, 435, 435, "Buss  speed"},
        {"Label6", Kind::Label, "Form1", 420, 5040, 2115, 255, ""},
        {"txtFM", Kind::TextBox, "Frame2", 600, 300, 1095, 375, ""},
        {"Label4", Kind::Label, "Frame2", 1860, 300, 855, 435, "MHz"},
        {"hscDiv", Kind::HorizontalScrollBar, "Frame2", 240, 780, 2115, 195, ""},
        {"Label7", Kind::Label, "Frame2", 2700, 780, 615, 195, "Div (N)"},
        {"txtA", Kind::TextBox, "Frame2", 120, 1080, 2115, 375, ""},
        {"txtDiv", Kind::TextBox, "Frame2", 2580, 1080, 735, 375, ""},
        {"cmdREFH", Kind::PushButton, "Frame1", 240, 240, 915, 255, "REFH"},
        {"lblREFH", Kind::Label, "Frame1", 1620, 300, 2175, 255, "1 Khz Reference frequency"},
        {"lstCurrent", Kind::ListBox, "Frame1", 240, 600, 915, 255, ""},
        {"Label1", Kind::Label, "Frame1", 1620, 600, 1095, 255, "Current (mA)"},
        {"cmdSLA", Kind::PushButton, "Frame1", 240, 960, 915, 255, "SLA"},
        {"lblSLA", Kind::Label, "Frame1", 1620, 960, 2055, 255, "Load mode - asynchronous"},
        {"lstPhase", Kind::ListBox, "Frame1", 240, 1320, 1335, 255, ""},
        {"Label2", Kind::Label, "Frame1", 1620, 1320, 1815, 255, "Phase detector mode"},
        {"cmdBRM", Kind::PushButton, "Frame1", 240, 1680, 915, 255, "BRM"},
        {"lblBRM", Kind::Label, "Frame1", 1320, 1680, 1515, 255, "Current always on"},
        {"lstTest", Kind::ListBox, "Frame1", 240, 2040, 2475, 255, ""},
        {"Label3", Kind::Label, "Frame1", 2820, 2040, 1155, 255, "Test pin"},
        {"txtB", Kind::TextBox, "Frame1", 240, 2460, 2175, 375, ""},
        {"cmdSend", Kind::PushButton, "Frame1", 2640, 2460, 1395, 315, "Send Word 'B'"},
    };
    ASSERT_EQ(kControls.size(), std::size(window));
    for (const Expected& e : window) {
        const std::optional<Control> control = controlNamed(e.name);
        ASSERT_TRUE(control) << e.name;
        const ControlDescription& d = describe(*control);
        EXPECT_EQ(d.name, e.name);
        EXPECT_EQ(d.kind, e.kind) << e.name;
        EXPECT_EQ(nameOf(d.container), e.container) << e.name;
        EXPECT_EQ((std::vector{d.place.left, d.place.top, d.place.width, d.place.height}),
                  (std::vector{e.left, e.top, e.width, e.height}))
            << e.name;
        EXPECT_EQ(d.caption, e.caption) << e.name;
    }
    EXPECT_FALSE(controlNamed("txtfm"));
    EXPECT_EQ(pixels(5085), 339);
    EXPECT_EQ(pixels(5445), 363);
}

TEST(Description, NotificationsAreThoseTheHandlersHear) {
    std::vector<std::string> heard;
    for (const ControlDescription& d : kControls) {
        if (d.traits.notification != Notification::None) {
            heard.push_back(std::string(d.name) + (d.traits.notification == Notification::Change  ? " change"
                                                   : d.traits.notification == Notification::Click ? " click"
                                                                                                  : " load"));
        }
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"Form1 load", "scvDel change", "hscDiv change", "cmdREFH click",
                                               "lstCurrent click", "cmdSLA click", "lstPhase click", "cmdBRM click",
                                               "lstTest click", "cmdSend click"}));
}

TEST(Description, BarsHaveTheirRangesStepsAndStartValues) {
    const Bar ratio = *describe(Control::hscDiv).traits.bar;
    EXPECT_EQ((std::vector{ratio.range.lowest, ratio.range.highest, ratio.arrowStep, ratio.pageStep, ratio.start}),
              (std::vector{7370, 13070, 10, 100, 9820}));
    const Bar speed = *describe(Control::scvDel).traits.bar;
    EXPECT_EQ((std::vector{speed.range.lowest, speed.range.highest, speed.arrowStep, speed.pageStep, speed.start}),
              (std::vector{50, 1000, 1, 40, 100}));
}

TEST(Description, BarMovesStepAndStopAtTheEnds) {
    const struct {
        Control bar;
        std::int32_t from;
        BarMove move;
        std::int32_t to;
    } cases[] = {
        {Control::hscDiv, 10800, BarMove::ArrowMore, 10810}, {Control::hscDiv, 10800, BarMove::ArrowLess, 10790},
        {Control::hscDiv, 10800, BarMove::PageMore, 10900},  {Control::hscDiv, 10800, BarMove::PageLess, 10700},
        {Control::hscDiv, 13065, BarMove::ArrowMore, 13070}, {Control::hscDiv, 7400, BarMove::PageLess, 7370},
        {Control::hscDiv, 9820, BarMove::Lowest, 7370},      {Control::hscDiv, 9820, BarMove::Highest, 13070},
        {Control::scvDel, 100, BarMove::ArrowMore, 101},     {Control::scvDel, 100, BarMove::PageMore, 140},
        {Control::scvDel, 70, BarMove::PageLess, 50},        {Control::scvDel, 1000, BarMove::ArrowMore, 1000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(moved(c.bar, c.from, c.move), c.to) << nameOf(c.bar) << " " << c.from;
    }
}

TEST(Description, KeysMoveTheThumbTheWayTheyPoint) {
    const std::pair<BarKey, std::int32_t> keys[] = {
        {BarKey::Left, 10790},   {BarKey::Right, 10810},    {BarKey::Up, 10790},  {BarKey::Down, 10810},
        {BarKey::PageUp, 10700}, {BarKey::PageDown, 10900}, {BarKey::Home, 7370}, {BarKey::End, 13070},
    };
    for (const auto& [key, to] : keys) {
        EXPECT_EQ(moved(Control::hscDiv, 10800, moveOf(key)), to) << static_cast<int>(key);
    }
    EXPECT_EQ(moved(Control::scvDel, 100, moveOf(BarKey::Down)), 101);
    EXPECT_EQ(moved(Control::scvDel, 100, moveOf(BarKey::PageUp)), 60);
}

TEST(Description, FontsColoursAndAlignment) {
    struct Expected {
        Control control;
        const char* family;
        double points;
        bool bold;
        bool fixedPitch;
    };
    const Expected fonts[] = {
        {Control::txtFM, "Terminal", 13.5, true, true}, {Control::Label4, "MS Sans Serif", 18, false, false},
        {Control::txtA, "System", 9.75, true, false},   {Control::txtDiv, "System", 9.75, true, false},
        {Control::txtB, "System", 9.75, true, false},
    };
    int withFont = 0;
    for (const ControlDescription& d : kControls) {
        withFont += d.traits.font.has_value();
    }
    EXPECT_EQ(withFont, 5);
    for (const Expected& e : fonts) {
        const Font font = *describe(e.control).traits.font;
        EXPECT_EQ(font.family, e.family) << nameOf(e.control);
        EXPECT_EQ(font.points, e.points) << nameOf(e.control);
        EXPECT_EQ(font.bold, e.bold) << nameOf(e.control);
        EXPECT_EQ(font.fixedPitch, e.fixedPitch) << nameOf(e.control);
    }
    EXPECT_EQ(kWindowFont.family, "MS Sans Serif");
    EXPECT_EQ(kWindowFont.points, 8);

    EXPECT_EQ(describe(Control::txtFM).traits.colours->text, (Rgb{0, 0, 192}));
    EXPECT_EQ(describe(Control::txtA).traits.colours->background, (Rgb{255, 128, 128}));
    EXPECT_EQ(describe(Control::txtB).traits.colours->background, (Rgb{255, 128, 128}));
    EXPECT_FALSE(describe(Control::txtDiv).traits.colours);
    EXPECT_EQ(kNotSentColours.text, (Rgb{255, 255, 255}));
    EXPECT_EQ(kNotSentColours.background, (Rgb{160, 0, 0}));
    EXPECT_TRUE(describe(Control::txtDiv).traits.rightAligned);
    EXPECT_FALSE(describe(Control::txtA).traits.rightAligned);
    EXPECT_TRUE(describe(Control::Label5).traits.wraps);
}

TEST(Description, ListsOfferWordBsTextsInOrder) {
    EXPECT_EQ(items(Control::lstCurrent), (std::vector<std::string_view>{"0.023", "0.07", "0.23", "0.7", "2.3"}));
    EXPECT_EQ(items(Control::lstPhase), (std::vector<std::string_view>{"Automatic off", "On", "Off"}));
    EXPECT_EQ(items(Control::lstTest),
              (std::vector<std::string_view>{"1", "Reference frequency", "Output  programmable counter",
                                             "Output in-lock counter"}));
    EXPECT_TRUE(items(Control::txtB).empty());
}

TEST(Description, TabOrderStartsAtWordB) {
    std::vector<std::string_view> names;
    for (const Control control : kTabOrder) {
        names.push_back(nameOf(control));
    }
    EXPECT_EQ(names,
              (std::vector<std::string_view>{"txtB", "txtFM", "txtA", "cmdREFH", "cmdSLA", "lstPhase", "lstCurrent",
                                             "cmdBRM", "lstTest", "txtDiv", "hscDiv", "cmdSend", "scvDel"}));
}

}  // namespace
}  // namespace window
