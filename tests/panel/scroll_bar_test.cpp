// The two sliders under every key and wheel input with Shift, Ctrl or the keypad held: each moves
// the thumb as the plain input does, and the ratio slider sends the one frame of its new value.
#include <QWheelEvent>

#include "panel_fixture.hpp"

namespace panel::testing {
namespace {

struct Held {
    const char* name;
    Qt::KeyboardModifiers modifiers;
};

const Held kHeld[] = {
    {"nothing", Qt::NoModifier},
    {"Shift", Qt::ShiftModifier},
    {"Ctrl", Qt::ControlModifier},
    {"Shift+Ctrl", Qt::ShiftModifier | Qt::ControlModifier},
    {"keypad", Qt::KeypadModifier},  // the keypad's arrows with Num Lock off
};

struct KeyCase {
    const char* name;
    Qt::Key key;
    int ratio;         // hscDiv from 12163
    const char* wordA;  // the word its frame carries
    int busSpeed;      // scvDel from 500
};

const KeyCase kKeyCases[] = {
    {"Right", Qt::Key_Right, 12173, "0010111110001101", 501},
    {"Down", Qt::Key_Down, 12173, "0010111110001101", 501},
    {"Left", Qt::Key_Left, 12153, "0010111101111001", 499},
    {"Up", Qt::Key_Up, 12153, "0010111101111001", 499},
    {"PageDown", Qt::Key_PageDown, 12263, "0010111111100111", 540},
    {"PageUp", Qt::Key_PageUp, 12063, "0010111100011111", 460},
    {"Home", Qt::Key_Home, 7370, "0001110011001010", 50},
    {"End", Qt::Key_End, 13070, "0011001100001110", 1000},
};

TEST_F(PanelTest, EveryKeyMovesTheSlidersAsThePlainKeyWhateverModifierIsHeld) {
    auto* hscDiv = control<QScrollBar>("hscDiv");
    auto* scvDel = control<QScrollBar>("scvDel");
    for (const KeyCase& c : kKeyCases) {
        for (const auto& [held, modifiers] : kHeld) {
            const std::string what = c.name + std::string(" with ") + held;
            hscDiv->setValue(12163);
            scvDel->setValue(500);
            port.clear();

            hscDiv->setFocus();
            QTest::keyClick(hscDiv, c.key, modifiers);
            EXPECT_EQ(hscDiv->value(), c.ratio) << what;
            EXPECT_EQ(port.writes(), frameWrites(c.wordA)) << what;
            EXPECT_EQ(textOf("txtA"), c.wordA) << what;

            port.clear();
            scvDel->setFocus();
            QTest::keyClick(scvDel, c.key, modifiers);
            EXPECT_EQ(scvDel->value(), c.busSpeed) << what;
            EXPECT_EQ(form->tuner().busSpeed(), c.busSpeed) << what;
            EXPECT_TRUE(port.events().empty()) << what;
        }
    }
}

void turnWheel(QScrollBar* bar, int notches, Qt::KeyboardModifiers modifiers) {
    const QPointF at = bar->rect().center();
    QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
}

struct WheelCase {
    int notches;   // up (away from the hand) is positive
    int ratio;     // hscDiv from 12163
    const char* wordA;
    int busSpeed;  // scvDel from 500
};

// A notch is three arrow steps; turning the wheel towards the hand moves the thumb as Down does.
const WheelCase kWheelCases[] = {
    {-1, 12193, "0010111110100001", 503},
    {1, 12133, "0010111101100101", 497},
};

TEST_F(PanelTest, TheWheelMovesTheSlidersAsThePlainWheelWhateverModifierIsHeld) {
    auto* hscDiv = control<QScrollBar>("hscDiv");
    auto* scvDel = control<QScrollBar>("scvDel");
    for (const WheelCase& c : kWheelCases) {
        for (const auto& [held, modifiers] : kHeld) {
            const std::string what = std::to_string(c.notches) + " notches with " + held;
            hscDiv->setValue(12163);
            scvDel->setValue(500);
            port.clear();

            turnWheel(hscDiv, c.notches, modifiers);
            EXPECT_EQ(hscDiv->value(), c.ratio) << what;
            EXPECT_EQ(port.writes(), frameWrites(c.wordA)) << what;

            port.clear();
            turnWheel(scvDel, c.notches, modifiers);
            EXPECT_EQ(scvDel->value(), c.busSpeed) << what;
            EXPECT_TRUE(port.events().empty()) << what;
        }
    }
}

}  // namespace
}  // namespace panel::testing
