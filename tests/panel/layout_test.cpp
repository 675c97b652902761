// Where the controls stand, what they show, and the keyboard walk through them.
#include "panel_fixture.hpp"

namespace panel::testing {
namespace {

struct Expected {
    const char* name;
    const char* container;
    int left, top, width, height;  // twips
    const char* text;              // caption or text, "" where the control shows none of its own
};

// Written from the window's drawing, not from the code's table.
const Expected kWindow[] = {
    {"Frame2", "Form1", 420, 120, 3435, 1635, "Word 'A'"},
    {"Frame1", "Form1", 420, 1920, 4215, 2955, "Word 'B'"},
    {"scvDel", "Form1", 4200, 600, 195, 1155, ""},
    {"Label5", "Form1", 4500, 960, 435, 435, "Buss  speed"},
    {"Label6", "Form1", 420, 5040, 2115, 255, "SAA1057 on the recording port"},
    {"txtFM", "Frame2", 600, 300, 1095, 375, "108"},
    {"Label4", "Frame2", 1860, 300, 855, 435, "MHz"},
    {"hscDiv", "Frame2", 240, 780, 2115, 195, ""},
    {"Label7", "Frame2", 2700, 780, 615, 195, "Div (N)"},
    {"txtA", "Frame2", 120, 1080, 2115, 375, "0010101000110000"},
    {"txtDiv", "Frame2", 2580, 1080, 735, 375, "10800"},
    {"cmdREFH", "Frame1", 240, 240, 915, 255, "REFH"},
    {"lblREFH", "Frame1", 1620, 300, 2175, 255, "1 Khz Reference frequency"},
    {"lstCurrent", "Frame1", 240, 600, 915, 255, ""},
    {"Label1", "Frame1", 1620, 600, 1095, 255, "Current (mA)"},
    {"cmdSLA", "Frame1", 240, 960, 915, 255, "SLA"},
    {"lblSLA", "Frame1", 1620, 960, 2055, 255, "Load mode - asynchronous"},
    {"lstPhase", "Frame1", 240, 1320, 1335, 255, ""},
    {"Label2", "Frame1", 1620, 1320, 1815, 255, "Phase detector mode"},
    {"cmdBRM", "Frame1", 240, 1680, 915, 255, "BRM"},
    {"lblBRM", "Frame1", 1320, 1680, 1515, 255, "Current always on"},
    {"lstTest", "Frame1", 240, 2040, 2475, 255, ""},
    {"Label3", "Frame1", 2820, 2040, 1155, 255, "Test pin"},
    {"txtB", "Frame1", 240, 2460, 2175, 375, "1100000100000000"},
    {"cmdSend", "Frame1", 2640, 2460, 1395, 315, "Send Word 'B'"},
};

TEST_F(PanelTest, EveryControlStandsInItsContainerAtItsPlaceWithItsText) {
    EXPECT_EQ(form->windowTitle(), "SAA1057 Radio tuning PLL (FM)");
    EXPECT_EQ(form->size(), QSize(339, 363));
    for (const Expected& e : kWindow) {
        auto* widget = control<QWidget>(e.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), e.container) << e.name;
        EXPECT_EQ(widget->geometry(), QRect(e.left / 15, e.top / 15, e.width / 15, e.height / 15))
            << e.name;
        EXPECT_EQ(shownText(widget), e.text) << e.name;
    }
    form->resize(600, 500);
    EXPECT_EQ(control<QWidget>("cmdSend")->geometry(), QRect(176, 164, 93, 21));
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

TEST_F(PanelTest, FontsAndColours) {
    struct Font {
        const char* name;
        const char* family;    // as the window names it
        const char* drawnIn;   // the face the system resolves it to (fonts-liberation)
        double points;
        bool bold;
    };
    const Font fonts[] = {
        {"txtFM", "Terminal", "Liberation Mono", 13.5, true},
        {"Label4", "MS Sans Serif", "Liberation Sans Narrow", 18, false},
        {"txtA", "System", "Liberation Sans Narrow", 9.75, true},
        {"txtDiv", "System", "Liberation Sans Narrow", 9.75, true},
        {"txtB", "System", "Liberation Sans Narrow", 9.75, true},
        {"lblREFH", "MS Sans Serif", "Liberation Sans Narrow", 8, false},
    };
    for (const Font& f : fonts) {
        const QFont font = control<QWidget>(f.name)->font();
        EXPECT_EQ(font.family(), f.family) << f.name;
        const QFontInfo drawn(font);
        EXPECT_EQ(drawn.family(), f.drawnIn) << f.name;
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
