// What a screen reader says for each control, and where the keyboard's focus shows.
#include <QAbstractScrollArea>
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
     "The frequency the chip tunes to: the ratio last set in steps of 10 kHz, or of 12.5 kHz once word B "
     "with the 1.25 kHz reference was sent. Enter tunes to a frequency typed here; "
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

// The default style draws no focus on a scroll bar, nor on a list whose cursor it parks nowhere
// (ours, with nothing selected): the keyboard's place must show all the same, as a frame in the
// highlight colour round the control, and nowhere else in the window.
TEST_F(PanelTest, KeyboardFocusShowsOnTheListsAndScrollBars) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const QRgb highlight = form->palette().color(QPalette::Highlight).rgb();
    for (const char* name : {"lstCurrent", "lstPhase", "lstTest", "hscDiv", "scvDel"}) {
        auto* widget = control<QWidget>(name);
        control<QWidget>("cmdSend")->setFocus();
        const QImage without = form->grab().toImage();
        widget->setFocus();
        ASSERT_TRUE(widget->hasFocus()) << name;
        const QImage with = form->grab().toImage();
        ASSERT_EQ(with.size(), without.size()) << name;

        // What the focus changed, in the window's pixels.
        QRect changed;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                if (with.pixel(x, y) != without.pixel(x, y)) {
                    changed |= QRect(x, y, 1, 1);
                }
            }
        }
        const QRect control(widget->mapTo(form.get(), QPoint(0, 0)), widget->size());
        ASSERT_FALSE(changed.isEmpty()) << name << " looks the same with the focus as without";
        EXPECT_TRUE(control.contains(changed)) << name << ": the focus changed pixels outside the control";
        // The frame runs round what the control shows (a list's items, beside its scroll bar),
        // at most a border's width inside its edge...
        const auto* list = qobject_cast<QAbstractScrollArea*>(widget);
        const QWidget* shows = list != nullptr ? list->viewport() : widget;
        const QRect place(shows->mapTo(form.get(), QPoint(0, 0)), shows->size());
        EXPECT_LE(changed.left() - place.left(), 3) << name;
        EXPECT_LE(changed.top() - place.top(), 3) << name;
        EXPECT_LE(place.right() - changed.right(), 3) << name;
        EXPECT_LE(place.bottom() - changed.bottom(), 3) << name;
        // ...and is whole: every pixel of its outline in the highlight colour.
        int offOutline = 0;
        for (int x = changed.left(); x <= changed.right(); ++x) {
            offOutline += (with.pixel(x, changed.top()) != highlight) + (with.pixel(x, changed.bottom()) != highlight);
        }
        for (int y = changed.top(); y <= changed.bottom(); ++y) {
            offOutline += (with.pixel(changed.left(), y) != highlight) + (with.pixel(changed.right(), y) != highlight);
        }
        EXPECT_EQ(offOutline, 0) << name << ": the frame's outline has pixels of another colour";
    }
    EXPECT_TRUE(port.events().empty());
}

}  // namespace
}  // namespace panel::testing
