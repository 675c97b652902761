// Alt and a caption's letter in the window, Tune to… and Sweep, as an X server delivers them: xdotool's key
// presses (XTEST) on the display the test has to itself (tests/support/on_own_display.sh), read
// back from the dialogs. QTest's key events, which the offscreen tests send, never pass through
// the platform's keyboard, where Alt and its letter become a shortcut.
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QRadioButton>
#include <cstdlib>
#include <string>

#include "panel_fixture.hpp"
#include "sent_words.hpp"
#include "sweep_dialog.hpp"
#include "tune_dialog.hpp"

namespace panel::testing {
namespace {

class AltKeysTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "real X input needs the xcb platform";
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Presses KEYS (xdotool's names, such as alt+m) on the X server's keyboard.
    static void press(const std::string& keys) {
        ASSERT_EQ(std::system(("xdotool key --clearmodifiers " + keys).c_str()), 0) << keys;
    }
    // Types TEXT over all of BOX's text, on the X server's keyboard, once the box has the focus.
    void typeInto(const char* name, const std::string& text) {
        auto* box = control<QLineEdit>(name);
        box->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == box; }, 10000)) << name;
        press("ctrl+a");
        ASSERT_EQ(std::system(("xdotool type --delay 20 " + text).c_str()), 0) << text;
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->text().toStdString() == text; }, 10000))
            << name << ": " << box->text().toStdString();
    }
    template <class Dialog>
    Dialog* openBy(const std::string& keys) {
        press(keys);
        Dialog* dialog = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (dialog = form->findChild<Dialog*>()) != nullptr; }, 10000))
            << keys << " opened no dialog";
        if (dialog != nullptr) {
            dialog->activateWindow();  // as a desktop does with a new dialog
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isAncestorOf(QApplication::focusWidget()); }, 10000))
                << "the keyboard focus never came to the dialog";
        }
        return dialog;
    }
    // The object name of the widget with the keyboard focus once KEYS have been pressed and the
    // focus has moved (10 s at most; where it never moves, the widget that kept it).
    static std::string focusAfter(const std::string& keys) {
        const QWidget* before = QApplication::focusWidget();
        press(keys);
        static_cast<void>(QTest::qWaitFor([&] { return QApplication::focusWidget() != before; }, 10000));
        const QWidget* now = QApplication::focusWidget();
        return now == nullptr ? "(none)" : now->objectName().toStdString();
    }
    std::vector<std::string> words() {
        std::vector<std::string> sent = saa1057::testing::sentWords(port.events());
        port.clear();
        return sent;
    }
    static std::string textsOf(const QList<QAbstractButton*>& buttons) {
        QStringList texts;
        for (const QAbstractButton* button : buttons) texts << button->text();
        return texts.join('|').toStdString();
    }
};

// The window's buttons by their letters: Alt+R, Alt+L and Alt+M toggle REFH, SLA and BRM, sending
// nothing; Alt+S sends the word B they make.
TEST_F(AltKeysTest, TheWindowPressesEachButtonByItsLetter) {
    QStringList texts;
    for (const char* name : {"cmdREFH", "cmdSLA", "cmdBRM", "cmdSend"}) texts << control<QPushButton>(name)->text();
    EXPECT_EQ(texts.join('|').toStdString(), "&REFH|S&LA|BR&M|&Send Word 'B'");
    const auto labelAfter = [&](const std::string& keys, const char* label, const char* shown) {
        press(keys);
        EXPECT_TRUE(QTest::qWaitFor([&] { return control<QLabel>(label)->text() == shown; }, 10000))
            << keys << ": " << control<QLabel>(label)->text().toStdString();
    };
    labelAfter("alt+r", "lblREFH", "1.25 Khz Reference frequency");
    labelAfter("alt+l", "lblSLA", "Load mode - synchronous");
    labelAfter("alt+m", "lblBRM", "Current switched");
    EXPECT_TRUE(words().empty()) << "a toggle sends nothing";
    press("alt+s");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !port.events().empty(); }, 10000)) << "Alt+S sent nothing";
    EXPECT_EQ(words(), (std::vector<std::string>{"1110000110010000"}));
}

// A button's letter leaves a box being typed in as a click on the button does: the box shows again
// what was sent, the focus is on the button, and only the button's own word goes out; an Enter
// after it presses the button, never tunes to the text that was left.
TEST_F(AltKeysTest, ALetterLeavesABoxBeingTypedInAsAClickDoes) {
    typeInto("txtFM", "99.5");
    EXPECT_EQ(focusAfter("alt+s"), "cmdSend");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !port.events().empty(); }, 10000)) << "Alt+S sent nothing";
    EXPECT_EQ(control<QLineEdit>("txtFM")->text().toStdString(), "108");
    EXPECT_EQ(words(), (std::vector<std::string>{"1100000100000000"}));

    typeInto("txtDiv", "9950");
    EXPECT_EQ(focusAfter("alt+r"), "cmdREFH");
    EXPECT_TRUE(QTest::qWaitFor([&] { return control<QLabel>("lblREFH")->text() == "1.25 Khz Reference frequency"; }, 10000));
    EXPECT_EQ(control<QLineEdit>("txtDiv")->text().toStdString(), "10800");
    press("Return");
    EXPECT_TRUE(QTest::qWaitFor([&] { return control<QLabel>("lblREFH")->text() == "1 Khz Reference frequency"; }, 10000))
        << "Enter did not press the focused REFH";
    EXPECT_TRUE(words().empty()) << "a toggle sends nothing, and no ratio was tuned to";
}

// Alt+R takes ratio N and Alt+M MHz. OK and Cancel have no letters, as on Windows: Enter and
// Escape are theirs.
TEST_F(AltKeysTest, TuneToTakesEachUnitByItsLetter) {
    auto* dialog = openBy<TuneDialog>("ctrl+g");
    ASSERT_NE(dialog, nullptr);
    auto* mhz = dialog->findChild<QRadioButton*>("optMHz");
    auto* ratio = dialog->findChild<QRadioButton*>("optRatio");
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    EXPECT_EQ((mhz->text() + "|" + ratio->text()).toStdString() + "|" + textsOf(buttons->buttons()), "&MHz|&Ratio N|OK|Cancel");
    EXPECT_TRUE(mhz->isChecked());
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "txtTune");

    // The letter focuses the unit and clicks it, as a button's is drawn pressed a moment first.
    const auto taken = [&] { return std::to_string(mhz->isChecked()) + std::to_string(ratio->isChecked()); };
    EXPECT_EQ(focusAfter("alt+r"), "optRatio");
    EXPECT_TRUE(QTest::qWaitFor([&] { return taken() == "01"; }, 10000)) << "Alt+R: " << taken();
    EXPECT_EQ(focusAfter("alt+m"), "optMHz");
    EXPECT_TRUE(QTest::qWaitFor([&] { return taken() == "10"; }, 10000)) << "Alt+M: " << taken();
    EXPECT_TRUE(words().empty()) << "a unit sends nothing";
}

// Each box's caption's letter focuses the box after it; Alt+S starts the sweep, Alt+T stops it
// and Alt+C closes the dialog.
TEST_F(AltKeysTest, SweepFocusesEachBoxAndPressesEachButtonByItsLetter) {
    auto* dialog = openBy<SweepDialog>("ctrl+r");
    ASSERT_NE(dialog, nullptr);
    QStringList captions;
    auto* rows = dialog->findChild<QFormLayout*>();
    for (int row = 0; row < rows->rowCount(); ++row) {
        captions << qobject_cast<QLabel*>(rows->itemAt(row, QFormLayout::LabelRole)->widget())->text();
    }
    EXPECT_EQ(captions.join('|').toStdString(), "St&art (MHz)|St&op (MHz)|St&ep (MHz)|&Dwell (50ms, 2s)|&Repeat (passes, or forever)");
    auto* start = dialog->findChild<QPushButton*>("cmdStart");
    auto* stop = dialog->findChild<QPushButton*>("cmdStop");
    auto* close = dialog->findChild<QPushButton*>("cmdClose");
    EXPECT_EQ((start->text() + "|" + stop->text() + "|" + close->text()).toStdString(), "&Start|S&top|&Close");
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "txtStart");

    std::string focused;
    for (const char* letter : {"o", "e", "d", "r", "a"}) {
        focused += focusAfter(std::string("alt+") + letter) + " ";
    }
    EXPECT_EQ(focused, "txtStop txtStep txtDwell txtRepeat txtStart ");

    dialog->findChild<QLineEdit*>("txtDwell")->setText("10s");
    press("alt+s");
    EXPECT_TRUE(QTest::qWaitFor([&] { return stop->isEnabled(); }, 10000)) << "Alt+S: no sweep running";
    EXPECT_EQ(words(), (std::vector<std::string>{"0010001000101110"})) << "the first frame, 87.5 MHz";
    press("alt+t");
    EXPECT_TRUE(QTest::qWaitFor([&] { return start->isEnabled(); }, 10000)) << "Alt+T: the sweep runs on";
    EXPECT_EQ(dialog->findChild<QLabel*>("lblSweep")->text().toStdString(),
              "Stopped after step 1 of 206 (87.5 MHz, ratio 8750)");
    press("alt+c");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 10000)) << "Alt+C: still open";
    EXPECT_TRUE(words().empty()) << "nothing after the Stop";
}

}  // namespace
}  // namespace panel::testing
