// Sweep… with the keys and buttons an operator uses: Ctrl+R or the frequency box's context menu,
// the boxes, Start, Stop and Escape. Each frame goes out whole between the window's events, the
// slider follows it, and a failing port ends the run as any failed frame is told.
#include <QFormLayout>
#include <QLocale>
#include <QMenu>

#include "panel_fixture.hpp"
#include "sent_words.hpp"
#include "sweep_dialog.hpp"

namespace panel::testing {
namespace {

using Words = std::vector<std::string>;

class SweepTest : public PanelTest {
protected:
    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. It may
    // therefore return null, which callers must check. The window is made active first, since a
    // shortcut reaches only the active window.
    SweepDialog* openWithKey() {
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_R, Qt::ControlModifier);
        auto* dialog = form->findChild<SweepDialog*>();
        EXPECT_NE(dialog, nullptr) << "no dialog open";
        return dialog;
    }
    // The four frames 81.92 to 81.95 MHz from the boxes as typed, 600 ms apart: far longer than
    // the test takes between a frame and its check.
    SweepDialog* startFourFrames() {
        SweepDialog* dialog = openWithKey();
        if (dialog == nullptr) return nullptr;
        // The numbers are typed with the default locale's separator, so the tests also hold where
        // that is a comma.
        const QString point = QLocale().decimalPoint();
        const std::pair<const char*, QString> typed[] = {{"txtStart", "81" + point + "92"},
                                                         {"txtStop", "81" + point + "95"},
                                                         {"txtStep", "0" + point + "01"},
                                                         {"txtDwell", "600ms"},
                                                         {"txtRepeat", "1"}};
        for (const auto& [name, text] : typed) {
            dialog->findChild<QLineEdit*>(name)->setText(text);
        }
        // The first frame goes out during this click: the tests find the slider at 8192 straight
        // after it, without waiting.
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdStart"), Qt::LeftButton);
        return dialog;
    }
    QString line(SweepDialog* dialog) { return dialog->findChild<QLabel*>("lblSweep")->text(); }
    QPushButton* button(SweepDialog* dialog, const char* name) { return dialog->findChild<QPushButton*>(name); }
    int slider() { return control<QScrollBar>("hscDiv")->value(); }
    // Waits by running the event loop, which lets the sweep's timer fire. The limit of 3000 ms is
    // five dwells of 600 ms, ample for the next frame; on timeout it returns false.
    bool waitForSlider(int value) {
        return QTest::qWaitFor([&] { return slider() == value; }, 3000);
    }
    // Returns the words sent since the last call and clears the port, so what a test sees depends
    // on where it called this before.
    Words words() {
        Words sent = saa1057::testing::sentWords(port.events());
        port.clear();
        return sent;
    }
    QString mhz(const char* text) { return QString(text).replace('.', QLocale().decimalPoint()); }
};

TEST_F(SweepTest, OpensBesideThePanelNeverOverIt) {
    SweepDialog* dialog = openWithKey();
    ASSERT_NE(dialog, nullptr);
    // Compared with the frame geometry, so that the dialog may not cover the window's title bar or
    // borders either.
    EXPECT_FALSE(dialog->geometry().intersects(form->frameGeometry()));
}

// Each caption draws its Alt letter and has its box as buddy, which Alt and the letter focuses.
TEST_F(SweepTest, EachCaptionDrawsItsAltLetterForTheBoxAfterIt) {
    SweepDialog* dialog = openWithKey();
    ASSERT_NE(dialog, nullptr);
    // Start, Stop and Step begin with the same two letters, so their Alt letters come later: a, o
    // and e. With D and R the five differ, and none has to share a key.
    const std::pair<const char*, const char*> cases[] = {
        {"txtStart", "St&art (MHz)"}, {"txtStop", "St&op (MHz)"}, {"txtStep", "St&ep (MHz)"},
        {"txtDwell", "&Dwell (50ms, 2s)"}, {"txtRepeat", "&Repeat (passes, or forever)"},
    };
    for (const auto& [name, caption] : cases) {
        auto* box = dialog->findChild<QLineEdit*>(name);
        auto* label = qobject_cast<QLabel*>(dialog->findChild<QFormLayout*>()->labelForField(box));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text().toStdString(), caption);
        EXPECT_EQ(label->buddy(), box) << name;
    }
}

TEST_F(SweepTest, SendsEachFrameAsTheSliderFollowsAndStopsAfterTheSecond) {
    SweepDialog* dialog = startFourFrames();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Sweep");
    EXPECT_EQ(slider(), 8192);
    EXPECT_EQ(textOf("txtFM"), mhz("81.92"));
    EXPECT_EQ(textOf("txtDiv"), "8192");
    // The word is the ratio in binary: 81.92 MHz on the 10 kHz grid is 8192, or 2 to the 13th, a
    // single 1 followed by thirteen zeros. The next frame, 8193, also sets the last bit.
    EXPECT_EQ(words(), (Words{"0010000000000000"}));
    EXPECT_EQ(line(dialog), "step 1 of 4: " + mhz("81.92") + " MHz (ratio 8192)");
    EXPECT_FALSE(button(dialog, "cmdStart")->isEnabled());
    EXPECT_TRUE(button(dialog, "cmdStop")->isEnabled());

    // Between frames the window answers: a toggle flips at once.
    clickOn("cmdREFH");
    EXPECT_EQ(textOf("lblREFH"), "1.25 Khz Reference frequency");
    EXPECT_TRUE(words().empty()) << "a toggle sends nothing";

    ASSERT_TRUE(waitForSlider(8193));
    EXPECT_EQ(words(), (Words{"0010000000000001"}));
    EXPECT_EQ(line(dialog), "step 2 of 4: " + mhz("81.93") + " MHz (ratio 8193)");
    QTest::mouseClick(button(dialog, "cmdStop"), Qt::LeftButton);
    EXPECT_EQ(line(dialog), "Stopped after step 2 of 4 (" + mhz("81.93") + " MHz, ratio 8193)");
    QTest::qWait(1300);  // past two more dwells
    EXPECT_EQ(slider(), 8193);
    // The second frame's word was already taken above, so anything found here would be step 3 or 4
    // sent after Stop.
    EXPECT_TRUE(words().empty());
    EXPECT_TRUE(button(dialog, "cmdStart")->isEnabled());
    EXPECT_FALSE(button(dialog, "cmdStop")->isEnabled());
    EXPECT_FALSE(form->sweeping());
}

TEST_F(SweepTest, APortFailingOnTheThirdFrameEndsItWithTheOneDialogAndTheNotSentFooter) {
    SweepDialog* dialog = startFourFrames();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(slider(), 8192);
    ASSERT_TRUE(waitForSlider(8193));
    // Set while the second dwell runs, so two frames have gone out and the third is the first to
    // meet the failure.
    port.failing = true;
    DialogCatcher catcher;
    ASSERT_TRUE(QTest::qWaitFor([&] { return catcher.seen == 1; }, 3000));
    EXPECT_EQ(catcher.text, "/dev/parport0: the device went away (No such device)");
    // The slider stands at the ratio that was tried, 8194, while the dialog's line names the last
    // frame that was sent, step 2 with 8193.
    EXPECT_EQ(slider(), 8194);
    EXPECT_TRUE(textOf("Label6").startsWith("Not sent: the device went away")) << textOf("Label6").toStdString();
    EXPECT_EQ(control<QLabel>("Label6")->toolTip(), "/dev/parport0: the device went away (No such device)");
    EXPECT_EQ(line(dialog), "Stopped by the port's failure after step 2 of 4 (" + mhz("81.93") + " MHz, ratio 8193)");
    port.failing = false;
    // Throws away what was recorded up to here, as this test has not read the port before; the
    // check after the wait then covers only what came after the failure.
    words();
    QTest::qWait(1300);
    EXPECT_TRUE(words().empty()) << "nothing is sent again on its own";
    // Had the run gone on, the fourth frame would have moved the slider to 8195 by now.
    EXPECT_EQ(slider(), 8194);
    EXPECT_EQ(catcher.seen, 1);
    EXPECT_TRUE(button(dialog, "cmdStart")->isEnabled());
}

// Escape has two meanings in the dialog: while a sweep runs it stops the sweep and leaves the
// dialog open with its line, and only when none runs does it close the dialog.
TEST_F(SweepTest, EscapeStopsItThenClosesTheDialog) {
    SweepDialog* dialog = startFourFrames();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_EQ(line(dialog), "Stopped after step 1 of 4 (" + mhz("81.92") + " MHz, ratio 8192)");
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    // Longer than one dwell of 600 ms, so a timer that outlived the dialog would have sent the
    // second frame.
    QTest::qWait(700);
    // The port has not been read before in this test, so the one word is the first frame, sent at
    // Start.
    EXPECT_EQ(words(), (Words{"0010000000000000"}));
}

TEST_F(SweepTest, EscapeInTheWindowStopsItToo) {
    SweepDialog* dialog = startFourFrames();
    ASSERT_NE(dialog, nullptr);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The key goes to the main window and not to the dialog, which stays open so that its line can
    // still be read.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(line(dialog), "Stopped after step 1 of 4 (" + mhz("81.92") + " MHz, ratio 8192)");
    QTest::qWait(700);
    EXPECT_EQ(slider(), 8192);
    EXPECT_EQ(words(), (Words{"0010000000000000"}));
}

TEST_F(SweepTest, AManualRatioChangeStopsItFirst) {
    SweepDialog* dialog = startFourFrames();
    ASSERT_NE(dialog, nullptr);
    // Takes the first frame's word away, so that the last check sees the operator's frame alone.
    words();
    QTest::keyClick(control<QScrollBar>("hscDiv"), Qt::Key_Right);
    // The line still gives the sweep's own last step, 8192, and not the 8202 that the key set: the
    // run ended before the new ratio could count as part of it.
    EXPECT_EQ(line(dialog), "Stopped after step 1 of 4 (" + mhz("81.92") + " MHz, ratio 8192)");
    // One arrow step adds 10 to the ratio, and 10 times 10 kHz is 100 kHz: 8192 becomes 8202,
    // whose word ends in 1010.
    EXPECT_EQ(slider(), 8202);  // the arrow's step of 100 kHz
    QTest::qWait(700);
    EXPECT_EQ(words(), (Words{"0010000000001010"})) << "the operator's frame only";
}

TEST_F(SweepTest, RefusesABoxThatBreaksItsRuleAndSendsNothing) {
    SweepDialog* dialog = openWithKey();
    ASSERT_NE(dialog, nullptr);
    // A bare number is refused because it has no unit. The other boxes keep what the dialog opened
    // with, so the dwell is the one named.
    dialog->findChild<QLineEdit*>("txtDwell")->setText("200");
    QTest::mouseClick(button(dialog, "cmdStart"), Qt::LeftButton);
    EXPECT_EQ(line(dialog), "Dwell \"200\": the dwell must be a time from 0ms to 3600s, in ms or s (such as 50ms or 2s)");
    // What was typed is shown as it stands, never as markup.
    dialog->findChild<QLineEdit*>("txtStart")->setText("<h1>87.5</h1>");
    // The dwell is still the refused "200", yet the message is now about Start: one problem is
    // told at a time, and Start comes before Dwell.
    QTest::mouseClick(button(dialog, "cmdStart"), Qt::LeftButton);
    EXPECT_EQ(dialog->findChild<QLabel*>("lblSweep")->textFormat(), Qt::PlainText);
    EXPECT_EQ(line(dialog), "Start \"<h1>87.5</h1>\": the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz "
                            "(such as 98.2)");
    EXPECT_TRUE(port.events().empty());
    EXPECT_FALSE(form->sweeping());
}

TEST_F(SweepTest, TheFrequencyBoxsContextMenuOffersIt) {
    auto* box = control<QLineEdit>("txtFM");
    // The event is sent as from the keyboard's menu key. The menu opens without blocking, so it
    // can be found as the active popup as soon as `sendEvent` returns.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, box->rect().center(), box->mapToGlobal(box->rect().center()));
    QApplication::sendEvent(box, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    auto* sweep = menu->findChild<QAction*>("actSweep");
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->text(), "Sweep…");
    EXPECT_EQ(sweep->shortcut(), QKeySequence("Ctrl+R"));
    // Triggering the action opens the dialog directly; the menu is closed by hand because no click
    // was made in it that would close it.
    sweep->trigger();
    menu->close();
    EXPECT_NE(form->findChild<SweepDialog*>(), nullptr);
}

}  // namespace
}  // namespace panel::testing
