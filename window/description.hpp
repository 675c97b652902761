#pragma once
// What the window is, as data and without a toolkit: each control's kind, container, place and
// size, caption, font, colours, range and steps, the notification its handler hears, and the
// tab order. Every face (Qt, Win32) builds its window from this table and nothing else.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "bus.hpp"
#include "tune.hpp"
#include "word_b.hpp"
#include "words.hpp"

namespace window {

// Each control, by its name in the window's vocabulary; the order is that of kControls.
enum class Control : std::uint8_t {
    Form1,
    // On the window
    Frame2,
    Frame1,
    scvDel,
    Label5,
    Label6,
    // In Frame2, word A
    txtFM,
    Label4,
    hscDiv,
    Label7,
    txtA,
    txtDiv,
    // In Frame1, word B
    cmdREFH,
    lblREFH,
    lstCurrent,
    Label1,
    cmdSLA,
    lblSLA,
    lstPhase,
    Label2,
    cmdBRM,
    lblBRM,
    lstTest,
    Label3,
    txtB,
    cmdSend,
};

enum class Kind { Window, Frame, Label, TextBox, HorizontalScrollBar, VerticalScrollBar, PushButton, ListBox };

// What the behaviour listens to from a control.
enum class Notification { None, Load, Change, Click };

inline constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch

constexpr int pixels(int twips) {
    return twips / kTwipsPerPixel;
}

// Twips, from the top-left of the container's inside.
struct Place {
    int left, top, width, height;
};

struct Font {
    std::string_view family;
    double points;
    bool bold;
    bool fixedPitch;  // what to look for where the family is missing
};

struct Rgb {
    std::uint8_t red, green, blue;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// A box's colours: always text and background together, so that it reads the same on a light
// or a dark desktop palette.
struct Colours {
    Rgb text;
    Rgb background;
};

struct Bar {
    saa1057::Range range;  // the minimum is the left or top end
    std::int32_t arrowStep;
    std::int32_t pageStep;
    std::int32_t start;  // the value before the load sequence runs
};

// What a control has beyond its kind and place; all optional.
struct Traits {
    Notification notification = Notification::None;
    std::optional<Font> font = {};        // none: the window's font
    std::optional<Colours> colours = {};  // none: the system's
    std::optional<Bar> bar = {};
    std::optional<saa1057::Setting> setting = {};  // a list's items, a toggle's field
    // A text box that takes typing: Enter tunes to what it holds, read in this unit. Any other
    // text box only shows.
    std::optional<TuneUnit> tunes = {};
    bool rightAligned = false;
    bool wraps = false;
};

struct ControlDescription {
    Control control;
    std::string_view name;
    Kind kind;
    Control container;
    Place place;
    std::string_view caption;  // what it shows before the load sequence; "" for none
    Traits traits = {};
};

inline constexpr std::string_view kCaption = "SAA1057 Radio tuning PLL (FM)";
// The client area: the window's size at start, and the least it may be resized to, so that no
// control is ever cut off.
inline constexpr int kClientWidth = 5085;  // twips
inline constexpr int kClientHeight = 5445;

// The window's own font, which every control without a font of its own uses.
inline constexpr Font kWindowFont{"MS Sans Serif", 8, false, false};

// The footer after a frame that did not go out: white on dark red.
inline constexpr Colours kNotSentColours{{255, 255, 255}, {160, 0, 0}};
inline constexpr std::string_view kNotSent = "Not sent: ";

namespace description_detail {

using saa1057::Setting;

constexpr std::string_view labelOf(Setting setting) {
    return saa1057::fieldOf(setting).label;
}

constexpr std::string_view startTextOf(Setting setting) {
    const saa1057::WordBField& field = saa1057::fieldOf(setting);
    return field.choices[field.startChoice].text;
}

inline constexpr Font kSystemBold{"System", 9.75, true, false};
inline constexpr Colours kWordColours{{0, 0, 0}, {255, 128, 128}};  // black on light red

using enum Control;
using enum Kind;
using enum Notification;

inline constexpr std::array kControls{
    ControlDescription{
        Form1, "Form1", Window, Form1, {0, 0, kClientWidth, kClientHeight}, kCaption, {.notification = Load}},
    ControlDescription{Frame2, "Frame2", Frame, Form1, {420, 120, 3435, 1635}, "Word 'A'"},
    ControlDescription{Frame1, "Frame1", Frame, Form1, {420, 1920, 4215, 2955}, "Word 'B'"},
    ControlDescription{scvDel,
                       "scvDel",
                       VerticalScrollBar,
                       Form1,
                       {4200, 600, 195, 1155},
                       "",
                       {.notification = Change, .bar = Bar{saa1057::kBusSpeedRange, 1, 40, saa1057::kStartBusSpeed}}},
    ControlDescription{Label5, "Label5", Label, Form1, {4500, 960, 435, 435}, "Buss  speed", {.wraps = true}},
    ControlDescription{Label6, "Label6", Label, Form1, {420, 5040, 2115, 255}, ""},

    ControlDescription{txtFM,
                       "txtFM",
                       TextBox,
                       Frame2,
                       {600, 300, 1095, 375},
                       "",
                       {.font = Font{"Terminal", 13.5, true, true},
                        .colours = Colours{{0, 0, 192}, {255, 255, 255}},  // dark blue on white
                        .tunes = TuneUnit::MHz}},
    ControlDescription{Label4,
                       "Label4",
                       Label,
                       Frame2,
                       {1860, 300, 855, 435},
                       "MHz",
                       {.font = Font{"MS Sans Serif", 18, false, false}}},
    ControlDescription{hscDiv,
                       "hscDiv",
                       HorizontalScrollBar,
                       Frame2,
                       {240, 780, 2115, 195},
                       "",
                       {.notification = Change, .bar = Bar{saa1057::kRatioRange, 10, 100, 9820}}},
    ControlDescription{Label7, "Label7", Label, Frame2, {2700, 780, 615, 195}, "Div (N)"},
    ControlDescription{
        txtA, "txtA", TextBox, Frame2, {120, 1080, 2115, 375}, "", {.font = kSystemBold, .colours = kWordColours}},
    ControlDescription{
        txtDiv,
        "txtDiv",
        TextBox,
        Frame2,
        {2580, 1080, 735, 375},
        "",
        {.font = kSystemBold, .tunes = TuneUnit::Ratio, .rightAligned = true}},

    ControlDescription{cmdREFH,
                       "cmdREFH",
                       PushButton,
                       Frame1,
                       {240, 240, 915, 255},
                       labelOf(Setting::REFH),
                       {.notification = Click, .setting = Setting::REFH}},
    ControlDescription{lblREFH, "lblREFH", Label, Frame1, {1620, 300, 2175, 255}, startTextOf(Setting::REFH)},
    ControlDescription{lstCurrent,
                       "lstCurrent",
                       ListBox,
                       Frame1,
                       {240, 600, 915, 255},
                       "",
                       {.notification = Click, .setting = Setting::Current}},
    ControlDescription{Label1, "Label1", Label, Frame1, {1620, 600, 1095, 255}, labelOf(Setting::Current)},
    ControlDescription{cmdSLA,
                       "cmdSLA",
                       PushButton,
                       Frame1,
                       {240, 960, 915, 255},
                       labelOf(Setting::SLA),
                       {.notification = Click, .setting = Setting::SLA}},
    ControlDescription{lblSLA, "lblSLA", Label, Frame1, {1620, 960, 2055, 255}, startTextOf(Setting::SLA)},
    ControlDescription{lstPhase,
                       "lstPhase",
                       ListBox,
                       Frame1,
                       {240, 1320, 1335, 255},
                       "",
                       {.notification = Click, .setting = Setting::Phase}},
    ControlDescription{Label2, "Label2", Label, Frame1, {1620, 1320, 1815, 255}, labelOf(Setting::Phase)},
    ControlDescription{cmdBRM,
                       "cmdBRM",
                       PushButton,
                       Frame1,
                       {240, 1680, 915, 255},
                       labelOf(Setting::BRM),
                       {.notification = Click, .setting = Setting::BRM}},
    ControlDescription{lblBRM, "lblBRM", Label, Frame1, {1320, 1680, 1515, 255}, startTextOf(Setting::BRM)},
    ControlDescription{lstTest,
                       "lstTest",
                       ListBox,
                       Frame1,
                       {240, 2040, 2475, 255},
                       "",
                       {.notification = Click, .setting = Setting::Test}},
    ControlDescription{Label3, "Label3", Label, Frame1, {2820, 2040, 1155, 255}, labelOf(Setting::Test)},
    ControlDescription{
        txtB, "txtB", TextBox, Frame1, {240, 2460, 2175, 375}, "", {.font = kSystemBold, .colours = kWordColours}},
    ControlDescription{
        cmdSend, "cmdSend", PushButton, Frame1, {2640, 2460, 1395, 315}, "Send Word 'B'", {.notification = Click}},
};

constexpr bool inEnumOrder() {
    for (std::size_t index = 0; index < kControls.size(); ++index) {
        if (static_cast<std::size_t>(kControls[index].control) != index) {
            return false;
        }
    }
    return true;
}
static_assert(inEnumOrder(), "the control table must follow the order of enum Control");

}  // namespace description_detail

using description_detail::kControls;
inline constexpr std::size_t kControlCount = kControls.size();

constexpr const ControlDescription& describe(Control control) {
    return kControls[static_cast<std::size_t>(control)];
}

constexpr std::string_view nameOf(Control control) {
    return describe(control).name;
}

// A move of a scroll bar's thumb: an arrow (one arrow step), the trough (one page step) or an
// end, towards the minimum (left, top) or the maximum.
enum class BarMove { ArrowLess, ArrowMore, PageLess, PageMore, Lowest, Highest };

// Where `move` takes the thumb of `bar` from `value`, never past either end.
std::int32_t moved(Control bar, std::int32_t value, BarMove move);

// The keys a focused scroll bar takes, with or without Shift or Ctrl (and the keypad's).
enum class BarKey { Left, Right, Up, Down, PageUp, PageDown, Home, End };

// Each key moves the thumb the way it points, on either bar: Right, Down and Page Down towards
// the maximum, Left, Up and Page Up towards the minimum, Home and End to the ends.
constexpr BarMove moveOf(BarKey key) {
    constexpr std::array<BarMove, 8> kMoves{BarMove::ArrowLess, BarMove::ArrowMore, BarMove::ArrowLess,
                                            BarMove::ArrowMore, BarMove::PageLess,  BarMove::PageMore,
                                            BarMove::Lowest,    BarMove::Highest};
    return kMoves[static_cast<std::size_t>(key)];
}

// The control of that name, if the window has one.
std::optional<Control> controlNamed(std::string_view name);

// A list's items, from word B's table, in order; none for any other control.
std::vector<std::string_view> items(Control control);

// The tab key walks the controls in this order, from the first, which has the focus at start.
inline constexpr std::array kTabOrder{
    Control::txtB,     Control::txtFM,      Control::txtA,   Control::cmdREFH, Control::cmdSLA,
    Control::lstPhase, Control::lstCurrent, Control::cmdBRM, Control::lstTest, Control::txtDiv,
    Control::hscDiv,   Control::cmdSend,    Control::scvDel,
};

}  // namespace window
