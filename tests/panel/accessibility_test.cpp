// What a screen reader says for each control, and where the keyboard's focus shows.
#include <QAccessible>
#include <QImage>

#include "panel_fixture.hpp"

namespace panel::testing {
namespace {

struct Spoken {
    const char* control;
    const char* name;
    const char* description;
};

// Written out in full, as a screen reader speaks them.
const Spoken kSpoken[] = {
    {"txtFM", "Frequency in MHz",
     "The frequency of the ratio last set, 73.7 to 130.7 MHz. Enter tunes to a frequency typed here; "
     "Escape puts back the one sent. Ctrl+G tunes to a typed frequency."},
    {"txtA", "Word A", "Display of the word A last composed, from the ratio. Takes no typing."},
    {"txtDiv", "Ratio N",
     "The division ratio N last set, in decimal. Enter tunes to a ratio typed here; Escape puts back "
         "the one sent. Ctrl+G tunes to a typed ratio."},
    {"hscDiv", "Division ratio N",
     "From 7370 to 13070, arrow step 10, page step 100. Each change sends word A at once."},
    {"cmdREFH", "REFH toggle",
     "Switches word B between \"1 Khz Reference frequency\" and \"1.25 Khz Reference frequency\"; "
     "the label beside it shows which holds. Sends nothing."},
    {"lstCurrent", "Current (mA)",
     "One of \"0.023\", \"0.07\", \"0.23\", \"0.7\", \"2.3\" for word B; the arrow keys walk them. Sends nothing."},
    {"cmdSLA", "SLA toggle",
     "Switches word B between \"Load mode - asynchronous\" and \"Load mode - synchronous\"; "
     "the label beside it shows which holds. Sends nothing."},
    {"lstPhase", "Phase detector mode",
     "One of \"Automatic off\", \"On\", \"Off\" for word B; the arrow keys walk them. Sends nothing."},
    {"cmdBRM", "BRM toggle",
     "Switches word B between \"Current always on\" and \"Current switched\"; "
     "the label beside it shows which holds. Sends nothing."},
    {"lstTest", "Test pin",
     "One of \"1\", \"Reference frequency\", \"Output  programmable counter\", \"Output in-lock counter\" "
     "for word B; the arrow keys walk them. Sends nothing."},
    {"txtB", "Word B",
     "Display of the word B last composed, from the settings above. Takes no typing. "
     "Send Word 'B' sends the word composed from the settings."},
    {"cmdSend", "Send Word 'B'", "Sends word B, composed from the settings, to the chip."},
    {"scvDel", "Bus speed, 50 fastest to 1000 slowest",
     "Each line level is held 5.5 µs at 50 to 110 µs at 1000, from the next frame on. Sends nothing."},
};

TEST_F(PanelTest, EveryControlTellsAScreenReaderWhatItIs) {
    for (const Spoken& s : kSpoken) {
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control<QWidget>(s.control));
        ASSERT_NE(spoken, nullptr) << s.control;
        EXPECT_EQ(spoken->text(QAccessible::Name).toStdString(), s.name) << s.control;
        EXPECT_EQ(spoken->text(QAccessible::Description).toStdString(), s.description) << s.control;
    }
    // Frames and labels are read by what they show.
    int named = 0;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty() || widget->objectName().startsWith("qt_")) {
            continue;  // a part of a control, such as a list's viewport
        }
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).isEmpty())
            << widget->objectName().toStdString();
        ++named;
    }
    EXPECT_EQ(named, 25) << "the window's controls";
    EXPECT_EQ(textOf("cmdREFH"), "REFH") << "the caption stays";
}

// The chip's abbreviations on the toggles say what they do under the mouse too; no other control
// has a tooltip while the port works.
TEST_F(PanelTest, TheTogglesTooltipsSayWhatTheyDo) {
    for (const Spoken& s : kSpoken) {
        const bool toggle = std::string_view(s.control).starts_with("cmd") && std::string_view(s.control) != "cmdSend";
        EXPECT_EQ(control<QWidget>(s.control)->toolTip().toStdString(), toggle ? s.description : "") << s.control;
    }
}

// The default style draws no focus on a scroll bar, nor on a list whose cursor it parks nowhere
// (ours, with nothing selected): the keyboard's place must show all the same.
TEST_F(PanelTest, KeyboardFocusShowsOnTheListsAndScrollBars) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    for (const char* name : {"lstCurrent", "lstPhase", "lstTest", "hscDiv", "scvDel"}) {
        auto* widget = control<QWidget>(name);
        control<QWidget>("cmdSend")->setFocus();
        const QImage without = widget->grab().toImage();
        widget->setFocus();
        ASSERT_TRUE(widget->hasFocus()) << name;
        const QImage with = widget->grab().toImage();
        EXPECT_NE(with, without) << name << " looks the same with the focus as without";
    }
    EXPECT_TRUE(port.events().empty());
}

}  // namespace
}  // namespace panel::testing
