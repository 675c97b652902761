// Where the controls stand, what they show, and the keyboard walk through them.
#include <QGroupBox>

#include "layout.hpp"
#include "panel_fixture.hpp"

namespace panel::testing {
namespace {

// What each control shows after the load, written from the window's drawing.
const std::pair<const char*, const char*> kShown[] = {
    {"Frame2", "Word 'A'"},
    {"Frame1", "Word 'B'"},
    {"scvDel", ""},
    {"Label5", "Buss  speed"},
    {"Label6", "SAA1057 on the recording port"},
    {"txtFM", "108"},
    {"Label4", "MHz"},
    {"hscDiv", ""},
    {"Label7", "Div (N)"},
    {"txtA", "0010101000110000"},
    {"txtDiv", "10800"},
    {"cmdREFH", "REFH"},
    {"lblREFH", "1 Khz Reference frequency"},
    {"lstCurrent", ""},
    {"Label1", "Current (mA)"},
    {"cmdSLA", "SLA"},
    {"lblSLA", "Load mode - asynchronous"},
    {"lstPhase", ""},
    {"Label2", "Phase detector mode"},
    {"cmdBRM", "BRM"},
    {"lblBRM", "Current always on"},
    {"lstTest", ""},
    {"Label3", "Test pin"},
    {"txtB", "1100000100000000"},
    {"cmdSend", "Send Word 'B'"},
};

// Each control in the container and at the place the description gives it (tested literally in
// tests/window), at 96 DPI: 15 twips a pixel.
TEST_F(PanelTest, EveryControlStandsInItsContainerAtItsPlaceWithItsText) {
    EXPECT_EQ(form->windowTitle(), "SAA1057 Radio tuning PLL (FM)");
    EXPECT_EQ(form->size(), QSize(window::kClientWidth / 15, window::kClientHeight / 15));
    EXPECT_EQ(std::size(kShown) + 1, window::kControls.size());
    for (const auto& [name, text] : kShown) {
        auto* widget = control<QWidget>(name);
        ASSERT_NE(widget, nullptr) << name;
        const window::ControlDescription& description = window::describe(window::controlNamed(name).value());
        const window::Place& place = description.place;
        EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), window::nameOf(description.container)) << name;
        EXPECT_EQ(widget->geometry(), QRect(place.left / 15, place.top / 15, place.width / 15, place.height / 15))
            << name;
        EXPECT_EQ(shownText(widget), text) << name;
    }
    form->resize(600, 500);
    EXPECT_EQ(control<QWidget>("cmdSend")->geometry(), QRect(176, 164, 93, 21));
}

// Where a frame's border runs across its left edge's middle, as drawn: its top row there.
int borderTopAsDrawn(QWidget* frame) {
    const QImage drawn = frame->grab().toImage();
    const QColor background = frame->palette().color(frame->backgroundRole());
    int top = 0;
    while (top < drawn.height() && drawn.pixelColor(drawn.width() / 2, top) == background) {
        ++top;
    }
    return top;
}

// As on Windows, each frame's border runs from the top of its place (the caption's middle line),
// the caption on it; Qt's own group box would start it a caption's height lower.
TEST_F(PanelTest, EachFrameDrawsItsBorderFromItsTopWithTheCaptionOnIt) {
    for (const char* name : {"Frame1", "Frame2"}) {
        auto* frame = control<QGroupBox>(name);
        const int captionMiddle = frame->fontMetrics().height() / 2;
        EXPECT_GE(borderTopAsDrawn(frame), captionMiddle - 1) << name;
        EXPECT_LE(borderTopAsDrawn(frame), captionMiddle + 1) << name;
        // The caption stands on the border: its text is drawn over the line's row.
        const QImage drawn = frame->grab().toImage();
        const QColor background = frame->palette().color(frame->backgroundRole());
        bool inked = false;
        for (int x = 0; x < frame->fontMetrics().horizontalAdvance(frame->title()) + 10; ++x) {
            for (int y = 0; y < captionMiddle; ++y) {
                inked = inked || drawn.pixelColor(x, y) != background;
            }
        }
        EXPECT_TRUE(inked) << name << ": no caption above the border's line";
    }
}

// The window grows, but never shrinks below its client area: nothing of it is ever cut off.
TEST_F(PanelTest, TheWindowIsNeverSmallerThanItsClientArea) {
    EXPECT_EQ(form->minimumSize(), QSize(339, 363));
    form->resize(200, 150);
    EXPECT_EQ(form->size(), QSize(339, 363));
    form->resize(338, 600);
    EXPECT_EQ(form->size(), QSize(339, 600));
}

TEST_F(PanelTest, ListsHoldTheirItemsInOrder) {
    const std::pair<const char*, QStringList> lists[] = {
        {"lstCurrent", {"0.023", "0.07", "0.23", "0.7", "2.3"}},
        {"lstPhase", {"Automatic off", "On", "Off"}},
        {"lstTest", {"1", "Reference frequency", "Output  programmable counter", "Output in-lock counter"}},
    };
    for (const auto& [name, items] : lists) {
        auto* list = control<QListWidget>(name);
        QStringList actual;
        for (int row = 0; row < list->count(); ++row) actual << list->item(row)->text();
        EXPECT_EQ(actual, items) << name;
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection) << name;
    }
}

TEST_F(PanelTest, SlidersHaveTheirRangesAndSteps) {
    auto* hscDiv = control<QScrollBar>("hscDiv");
    auto* scvDel = control<QScrollBar>("scvDel");
    EXPECT_EQ(std::tuple(hscDiv->minimum(), hscDiv->maximum(), hscDiv->singleStep(), hscDiv->pageStep()),
              std::tuple(7370, 13070, 10, 100));
    EXPECT_EQ(std::tuple(scvDel->minimum(), scvDel->maximum(), scvDel->singleStep(), scvDel->pageStep(), scvDel->value()),
              std::tuple(50, 1000, 1, 40, 100));
    EXPECT_EQ(hscDiv->orientation(), Qt::Horizontal);
    EXPECT_EQ(scvDel->orientation(), Qt::Vertical);
}

// Each font the window names by its Windows name (tests/window) is given to the widget as the
// face it resolves to where fonts-liberation is installed, and drawn in it.
TEST_F(PanelTest, FontsAndColours) {
    struct Font {
        const char* name;
        const char* face;
        double points;
        bool bold;
    };
    const Font fonts[] = {
        {"txtFM", "Liberation Mono", 13.5, true},
        {"Label4", "Liberation Sans Narrow", 18, false},
        {"txtA", "Liberation Sans Narrow", 9.75, true},
        {"txtDiv", "Liberation Sans Narrow", 9.75, true},
        {"txtB", "Liberation Sans Narrow", 9.75, true},
        {"lblREFH", "Liberation Sans Narrow", 8, false},
    };
    for (const Font& f : fonts) {
        const QFont font = control<QWidget>(f.name)->font();
        EXPECT_EQ(font.family().toStdString(), f.face) << f.name;
        const QFontInfo drawn(font);
        EXPECT_EQ(drawn.family().toStdString(), f.face) << f.name;
        EXPECT_NEAR(drawn.pointSizeF(), f.points, 0.5) << f.name;
        EXPECT_EQ(drawn.bold(), f.bold) << f.name;
    }
    EXPECT_EQ(control<QWidget>("txtFM")->font().styleHint(), QFont::TypeWriter);
    EXPECT_EQ(control<QWidget>("txtFM")->palette().color(QPalette::Text), QColor(0, 0, 192));
    for (const char* word : {"txtA", "txtB"}) {
        EXPECT_EQ(control<QWidget>(word)->palette().color(QPalette::Base), QColor(255, 128, 128)) << word;
    }
    EXPECT_EQ(control<QLineEdit>("txtDiv")->alignment(), Qt::AlignRight | Qt::AlignVCenter);
}

// The Windows names resolve to the first installed of their stand-ins; a name with none stays as
// it is, for Qt to match by its style hint.
TEST_F(PanelTest, WindowsFontNamesResolveToTheFacesInstalled) {
    const std::pair<const char*, const char*> faces[] = {
        {"MS Sans Serif", "Liberation Sans Narrow"},
        {"System", "Liberation Sans Narrow"},
        {"Terminal", "Liberation Mono"},
        {"Fixedsys", "Fixedsys"},
    };
    for (const auto& [name, face] : faces) {
        EXPECT_EQ(faceOf(name).toStdString(), face) << name;
        EXPECT_EQ(faceOf(name).toStdString(), face) << name << ", asked again";
    }
}

TEST_F(PanelTest, TabWalksTheControlsInOrderFromWordB) {
    const QStringList order = {"txtB", "txtFM", "txtA", "cmdREFH", "cmdSLA", "lstPhase", "lstCurrent",
                               "cmdBRM", "lstTest", "txtDiv", "hscDiv", "cmdSend", "scvDel", "txtB"};
    QStringList walked{QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none"};
    for (int step = 1; step < order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(walked, order);
    EXPECT_TRUE(port.events().empty());
}

}  // namespace
}  // namespace panel::testing
