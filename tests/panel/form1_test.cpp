// The window driven as an operator drives it: real clicks, drags and keys on the real controls,
// each checked against the exact writes that reached the port.
#include <bitset>
#include <string>

#include <QLocale>
#include <QTimer>
#include <QWindow>

#include "panel_fixture.hpp"

namespace panel::testing {
namespace {

using saa1057::BusEvent;
using saa1057::kControlRegister;
using saa1057::kDataRegister;
using saa1057::writeEvent;

// Builds its own form instead of using the fixture, so that the writes and waits of load() itself
// are still in the port's record when they are compared.
TEST(Form1StartUp, ShowsTheLoadedStateAndSendsOneBurstThenIdles) {
    SwitchablePort port;
    Form1 form(port, "footer", port);  // the port records the window's own waits too
    form.load();

    const std::pair<const char*, const char*> shown[] = {
        {"txtFM", "108"},
        {"txtDiv", "10800"},
        {"txtA", "0010101000110000"},
        {"txtB", "1100000100000000"},
        {"lblREFH", "1 Khz Reference frequency"},
        {"lblSLA", "Load mode - asynchronous"},
        {"lblBRM", "Current always on"},
        {"Label6", "footer"},
    };
    for (const auto& [name, expected] : shown) {
        EXPECT_EQ(shownText(form.findChild<QWidget*>(name)), expected) << name;
    }
    for (const char* list : {"lstCurrent", "lstPhase", "lstTest"}) {
        EXPECT_TRUE(form.findChild<QListWidget*>(list)->selectedItems().isEmpty()) << list;
    }

    // D was still 0 for the first frame: no waits at all, then the idle levels.
    std::vector<BusEvent> expected = frameWrites("0010101000110000");
    // The closing pair leaves the data register at 0 and the control register at 1. It belongs to
    // start-up alone: the later tests compare their writes with frameWrites() and nothing after
    // it.
    expected.push_back(writeEvent(kDataRegister, 0));
    expected.push_back(writeEvent(kControlRegister, 1));
    // Compares the whole record, waits included, so a second frame, a stray wait or a missing idle
    // write would each fail here.
    EXPECT_EQ(port.events(), expected);
    // The slider's speed holds once loading is over, although the frame sent during loading ran
    // without waits.
    EXPECT_EQ(form.tuner().busSpeed(), 100);
    EXPECT_EQ(form.tuner().wordA(), "0010101000110000");
}

// Each operator action on the ratio slider, and the ratio whose frame it must send.
TEST_F(PanelTest, RatioSliderSendsOneFrameForEachCompletedChange) {
    auto* hscDiv = control<QScrollBar>("hscDiv");
    struct Case {
        const char* action;
        std::function<void()> act;
        std::int32_t ratio;
        const char* wordA;
    };
    // The rows run in order and each starts from the ratio the row before left: 10800 + 10 =
    // 10810, back to 10800, then + 100 = 10900. Moving or removing a row changes what the later
    // ones must expect. The first key row also gives the slider the focus for the key rows after
    // it.
    const Case cases[] = {
        {"right arrow", [&] { QTest::mouseClick(hscDiv, Qt::LeftButton, {}, centreOf(hscDiv, QStyle::SC_ScrollBarAddLine)); }, 10810, "0010101000111010"},
        {"left arrow", [&] { QTest::mouseClick(hscDiv, Qt::LeftButton, {}, centreOf(hscDiv, QStyle::SC_ScrollBarSubLine)); }, 10800, "0010101000110000"},
        {"trough right of the thumb", [&] { QTest::mouseClick(hscDiv, Qt::LeftButton, {}, centreOf(hscDiv, QStyle::SC_ScrollBarAddPage)); }, 10900, "0010101010010100"},
        {"trough left of the thumb", [&] { QTest::mouseClick(hscDiv, Qt::LeftButton, {}, centreOf(hscDiv, QStyle::SC_ScrollBarSubPage)); }, 10800, "0010101000110000"},
        {"right arrow key", [&] { hscDiv->setFocus(); QTest::keyClick(hscDiv, Qt::Key_Right); }, 10810, "0010101000111010"},
        {"page down key", [&] { QTest::keyClick(hscDiv, Qt::Key_PageDown); }, 10910, "0010101010011110"},
        {"left arrow key", [&] { QTest::keyClick(hscDiv, Qt::Key_Left); }, 10900, "0010101010010100"},
        {"down arrow key", [&] { QTest::keyClick(hscDiv, Qt::Key_Down); }, 10910, "0010101010011110"},
        {"up arrow key", [&] { QTest::keyClick(hscDiv, Qt::Key_Up); }, 10900, "0010101010010100"},
        {"end key", [&] { QTest::keyClick(hscDiv, Qt::Key_End); }, 13070, "0011001100001110"},
        {"home key", [&] { QTest::keyClick(hscDiv, Qt::Key_Home); }, 7370, "0001110011001010"},
    };
    for (const Case& c : cases) {
        port.clear();
        c.act();
        // An exact match with one frame, so an action that sent twice, or once for the press and
        // once for the release, would fail.
        EXPECT_EQ(port.writes(), frameWrites(c.wordA)) << c.action;
        EXPECT_EQ(textOf("txtDiv"), QString::number(c.ratio)) << c.action;
        EXPECT_EQ(textOf("txtA").toStdString(), c.wordA) << c.action;
        EXPECT_EQ(form->tuner().ratio(), c.ratio) << c.action;
    }
    // The last row left the slider at 7370, and 7370 x 10 kHz is 73.7 MHz.
    EXPECT_EQ(textOf("txtFM"), "73.7");
}

// At an end a further step leaves the value as it was, so there is no change to send. The record
// is cleared after End and after Home because those jumps do send a frame.
TEST_F(PanelTest, RatioSliderStopsAtItsEndsWithoutSending) {
    auto* hscDiv = control<QScrollBar>("hscDiv");
    hscDiv->setFocus();
    QTest::keyClick(hscDiv, Qt::Key_End);
    port.clear();
    QTest::mouseClick(hscDiv, Qt::LeftButton, {}, centreOf(hscDiv, QStyle::SC_ScrollBarAddLine));
    QTest::keyClick(hscDiv, Qt::Key_Right);
    EXPECT_TRUE(port.events().empty());
    EXPECT_EQ(hscDiv->value(), 13070);

    QTest::keyClick(hscDiv, Qt::Key_Home);
    port.clear();
    QTest::mouseClick(hscDiv, Qt::LeftButton, {}, centreOf(hscDiv, QStyle::SC_ScrollBarSubLine));
    EXPECT_TRUE(port.events().empty());
    EXPECT_EQ(hscDiv->value(), 7370);
}

TEST_F(PanelTest, DraggedThumbSendsOneFrameOnlyWhenReleased) {
    auto* hscDiv = control<QScrollBar>("hscDiv");
    // Taken before the press, while the thumb is still at rest; the moves and the release are all
    // offsets from this one point.
    const QPoint grab = centreOf(hscDiv, QStyle::SC_ScrollBarSlider);
    QTest::mousePress(hscDiv, Qt::LeftButton, {}, grab);
    for (int step = 1; step <= 3; ++step) {
        const QPointF to = grab + QPoint(10 * step, 0);
        // No button caused the move, hence NoButton, but the left one is given as held: a scroll
        // bar ignores a move without it and the thumb would stay where it is.
        QMouseEvent move(QEvent::MouseMove, to, hscDiv->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(hscDiv, &move);
    }
    EXPECT_TRUE(port.events().empty()) << "sent while the thumb was still held";
    // sliderPosition() follows the thumb during a drag, while the ratio box must still show the
    // last ratio sent.
    const std::int32_t heldAt = hscDiv->sliderPosition();
    EXPECT_GT(heldAt, 10800);
    EXPECT_EQ(textOf("txtDiv"), "10800");

    // Released 30 pixels along, where the third move ended, so the release itself does not shift
    // the thumb away from the position read above.
    QTest::mouseRelease(hscDiv, Qt::LeftButton, {}, grab + QPoint(30, 0));
    // Where the thumb lands depends on the style's pixels; its word is N in binary after the 0.
    const std::string wordA = "0" + std::bitset<15>(static_cast<unsigned long>(heldAt)).to_string();
    EXPECT_EQ(port.writes(), frameWrites(wordA));
    EXPECT_EQ(textOf("txtDiv"), QString::number(heldAt));
}

TEST_F(PanelTest, BusSpeedSliderSendsNothingAndSetsTheDelay) {
    auto* scvDel = control<QScrollBar>("scvDel");
    // One arrow step is 1 here: the speed goes from 100 to 101. Home and End then give the limits,
    // 50 and 1000.
    QTest::mouseClick(scvDel, Qt::LeftButton, {}, centreOf(scvDel, QStyle::SC_ScrollBarAddLine));
    EXPECT_EQ(form->tuner().busSpeed(), 101);
    scvDel->setFocus();
    QTest::keyClick(scvDel, Qt::Key_Home);
    EXPECT_EQ(form->tuner().busSpeed(), 50);
    QTest::keyClick(scvDel, Qt::Key_End);
    EXPECT_EQ(form->tuner().busSpeed(), 1000);
    // A widget's y grows downwards, so a thumb centre beyond half the height means the lower half.
    EXPECT_EQ(centreOf(scvDel, QStyle::SC_ScrollBarSlider).y() > scvDel->height() / 2, true)
        << "the slowest speed sits at the bottom";
    EXPECT_TRUE(port.events().empty());
}

// The frames after start-up wait 11 x D rounds after each write, D as the bus-speed slider
// stands when the frame starts.
TEST_F(PanelTest, FramesWaitAsTheBusSpeedSliderSays) {
    auto* scvDel = control<QScrollBar>("scvDel");
    auto* hscDiv = control<QScrollBar>("hscDiv");
    // Two speeds, so that a wait fixed at the starting 100 would not pass. At 437 each pair of
    // waits is 437 + 4370 = 4807 rounds, which is 11 x 437.
    for (const int speed : {100, 437}) {
        scvDel->setValue(speed);
        // Cleared after the speed is set and before the key, so that the record starts with the
        // first write of the frame under test.
        port.clear();
        hscDiv->setFocus();
        QTest::keyClick(hscDiv, Qt::Key_Right);
        const std::vector<BusEvent>& events = port.events();
        const std::size_t writes = port.writes().size();
        ASSERT_EQ(writes, 53u) << "word A for 10810 has 7 ones";
        // 53 writes and 55 pairs of waits make 163 events. It is an ASSERT because the lines below
        // index into the record and must not run on a shorter one.
        ASSERT_EQ(events.size(), writes + 2 * 55) << speed;
        EXPECT_EQ(events[0], writeEvent(kDataRegister, 0));
        // The 11 x D rounds come as two waits, D and then 10 x D: at speed 100 these are 100 and
        // 1000.
        EXPECT_EQ(events[1], saa1057::waitEvent(speed));
        EXPECT_EQ(events[2], saa1057::waitEvent(10 * speed));
        EXPECT_EQ(events.back(), saa1057::waitEvent(10 * speed));
        // Steps back to 10800, so that the next speed sends the frame for 10810 again and the
        // count of 53 writes still holds.
        QTest::keyClick(hscDiv, Qt::Key_Left);
    }
}

TEST_F(PanelTest, TogglesChangeWordBOnScreenOnly) {
    struct Case {
        const char* button;
        const char* label;
        const char* whenOn;
        const char* whenOff;
        const char* wordOn;
    };
    // Each toggle sets one bit of the starting word 1100000100000000, counted from the left: REFH
    // the third, SLA the ninth, BRM the twelfth.
    const Case cases[] = {
        {"cmdREFH", "lblREFH", "1.25 Khz Reference frequency", "1 Khz Reference frequency", "1110000100000000"},
        {"cmdSLA", "lblSLA", "Load mode - synchronous", "Load mode - asynchronous", "1100000110000000"},
        {"cmdBRM", "lblBRM", "Current switched", "Current always on", "1100000100010000"},
    };
    for (const Case& c : cases) {
        clickOn(c.button);
        EXPECT_EQ(textOf(c.label), c.whenOn) << c.button;
        EXPECT_EQ(textOf("txtB"), c.wordOn) << c.button;
        // The second click takes the bit out again, so each row starts from the same word and
        // shows its own bit alone.
        clickOn(c.button);
        EXPECT_EQ(textOf(c.label), c.whenOff) << c.button;
        EXPECT_EQ(textOf("txtB"), "1100000100000000") << c.button;
    }
    EXPECT_TRUE(port.events().empty());
}

TEST_F(PanelTest, ListClicksChangeWordBOnScreenOnly) {
    struct Case {
        const char* list;
        int position;
        const char* word;
    };
    // The settings add up from row to row. Position 4 of the current list puts 1110 in the fifth
    // to eighth... bits 4 to 7 from the left, and position 0 puts 0000 back; the phase choice 11
    // then stays in the word while the test list changes the last four bits to 0101 and 0001.
    const Case cases[] = {
        {"lstCurrent", 4, "1101110100000000"},
        {"lstCurrent", 0, "1100000100000000"},
        {"lstPhase", 1, "1100000101000000"},
        {"lstPhase", 2, "1100000101100000"},
        {"lstTest", 3, "1100000101100101"},
        {"lstTest", 2, "1100000101100001"},
    };
    for (const Case& c : cases) {
        selectByClick(c.list, c.position);
        EXPECT_EQ(textOf("txtB"), c.word) << c.list << " " << c.position;
    }
    EXPECT_TRUE(port.events().empty());
}

TEST_F(PanelTest, AListWithNothingSelectedKeepsItsSetting) {
    auto* lstCurrent = control<QListWidget>("lstCurrent");
    // Position 4 gives a word unlike the starting one, so a setting that fell back to its default
    // when the selection goes would show.
    selectByClick("lstCurrent", 4);
    EXPECT_EQ(textOf("txtB"), "1101110100000000");
    lstCurrent->clearSelection();  // position -1: the list has no code to give
    EXPECT_EQ(lstCurrent->selectedItems().size(), 0);
    EXPECT_EQ(textOf("txtB"), "1101110100000000");
    // Sending shows that the word held for the chip kept the setting too, not only the text in the
    // box.
    clickOn("cmdSend");
    EXPECT_EQ(port.writes(), frameWrites("1101110100000000"));
}

TEST_F(PanelTest, ArrowKeysWalkAListFromItsFirstItem) {
    auto* lstPhase = control<QListWidget>("lstPhase");
    lstPhase->setFocus();
    // With nothing selected at first, the first Down lands on item 0, whose word equals the
    // starting one; the next two reach items 1 and 2. A walk that began at item 1 would fail on
    // the first key.
    const char* after[] = {"1100000100000000", "1100000101000000", "1100000101100000"};
    for (const char* word : after) {
        QTest::keyClick(lstPhase, Qt::Key_Down);
        EXPECT_EQ(textOf("txtB"), word);
    }
    QTest::keyClick(lstPhase, Qt::Key_Up);
    EXPECT_EQ(lstPhase->currentRow(), 1);
    EXPECT_EQ(textOf("txtB"), "1100000101000000");
    EXPECT_TRUE(port.events().empty());
}

TEST_F(PanelTest, SendButtonSendsWordBAsComposed) {
    // The choice alone sends nothing; the one frame expected below comes from the button.
    selectByClick("lstCurrent", 4);
    clickOn("cmdSend");
    EXPECT_EQ(port.writes(), frameWrites("1101110100000000"));
}

// The word boxes show the words; they take no typing, so they never show a word not sent.
TEST_F(PanelTest, TheWordBoxesTakeNoTyping) {
    auto* txtB = control<QLineEdit>("txtB");
    auto* txtA = control<QLineEdit>("txtA");
    txtB->setFocus();
    // With all the text selected, one accepted key would replace the whole word, so typing that
    // got through could not go unnoticed.
    txtB->selectAll();
    QTest::keyClicks(txtB, "1111111111111111");
    txtA->setFocus();
    txtA->selectAll();
    QTest::keyClicks(txtA, "0111111111111111");
    // Enter in a word box must not send either: the empty record below covers both the typing and
    // this key.
    QTest::keyClick(txtA, Qt::Key_Return);
    EXPECT_EQ(txtB->text(), "1100000100000000");
    EXPECT_EQ(txtA->text(), "0010101000110000");
    EXPECT_TRUE(port.events().empty());

    clickOn("cmdSend");
    // The button sends the composed word, here still the starting one, after the typing in both
    // boxes was refused.
    EXPECT_EQ(port.writes(), frameWrites("1100000100000000"));
    EXPECT_EQ(txtB->text(), "1100000100000000");
}

// Enter in the frequency or the ratio box tunes to what it holds, as Tune to… does: the same
// rules, the same messages, the one frame; what they refuse stays in the box for a mend.
TEST_F(PanelTest, EnterInTheFrequencyOrRatioBoxTunesToTheTypedValue) {
    struct Case {
        const char* box;
        const char* typed;
        const char* word;     // the frame's word A, "" when nothing may be sent
        const char* message;  // the dialog's, "" for none
        const char* txtFM;    // what the boxes show then
        const char* txtDiv;
    };
    // A frequency is divided by the 10 kHz step: 98.2 MHz gives 9820. 98.255 MHz would be 9825.5,
    // so the message names the frequencies of 9825 and 9826. Spaces around a number and a trailing
    // zero are accepted, and the box then shows the plain form, 130.7. A refused entry leaves the
    // other box at the value for 10800.
    const Case cases[] = {
        {"txtFM", "98.2", "0010011001011100", "", "98.2", "9820"},
        {"txtFM", " 130.70 ", "0011001100001110", "", "130.7", "13070"},
        {"txtFM", "108", "0010101000110000", "", "108", "10800"},  // held already: sent again
        {"txtDiv", "7371", "0001110011001011", "", "73.71", "7371"},
        {"txtFM", "98.255", "",
         "\"98.255\": not on the 10 kHz grid of the 1 kHz reference; the nearest are 98.25 and 98.26 MHz", "98.255",
         "10800"},
        {"txtDiv", "98.2", "", "\"98.2\": the ratio must be a whole number from 7370 to 13070", "108", "98.2"},
        {"txtDiv", "", "", "Nothing typed: the ratio must be a whole number from 7370 to 13070", "108", ""},
    };
    const QLocale before;
    // The default locale decides the decimal sign the window shows, and the table is written with
    // a point. It holds for the whole process, so the old one is put back at the end.
    QLocale::setDefault(QLocale(QLocale::English));
    for (const Case& c : cases) {
        // Each row starts from 10800, whatever the row before typed or sent. This tuning sends a
        // frame of its own, which is why the record is cleared after it.
        form->tuneTo(10800);
        port.clear();
        auto* box = control<QLineEdit>(c.box);
        box->setFocus();
        box->selectAll();
        // Empties the box by a key of its own, because the row with nothing to type would
        // otherwise enter the old text.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, c.typed);
        // Must exist before Enter is pressed, so that it is there to catch the dialog the key
        // leads to.
        DialogCatcher dialog;
        QTest::keyClick(box, Qt::Key_Return);
        // A refused entry must leave the record empty; an accepted one sends one frame, even for
        // the ratio already held.
        EXPECT_EQ(port.writes(), *c.word ? frameWrites(c.word) : std::vector<saa1057::BusEvent>{}) << c.typed;
        if (*c.message) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.seen == 1; })) << c.typed;
            EXPECT_EQ(dialog.text.toStdString(), c.message) << c.typed;
        } else {
            // Lets events already queued run, so that an unwanted dialog waiting there could open
            // and be counted before the check for none.
            QApplication::processEvents();
            EXPECT_EQ(dialog.seen, 0) << c.typed;
            // The slider must follow a typed value as well, or its next step would start from the
            // old ratio.
            EXPECT_EQ(QString::number(control<QScrollBar>("hscDiv")->value()), c.txtDiv) << c.typed;
        }
        EXPECT_EQ(textOf("txtFM"), c.txtFM) << c.typed;
        EXPECT_EQ(textOf("txtDiv"), c.txtDiv) << c.typed;
    }
    QLocale::setDefault(before);
}

// Typed and not entered: leaving the box or Escape shows again what was sent, and sends nothing.
TEST_F(PanelTest, LeavingABoxOrEscapePutsBackWhatWasSent) {
    auto* txtFM = control<QLineEdit>("txtFM");
    auto* txtDiv = control<QLineEdit>("txtDiv");
    txtFM->setFocus();
    QTest::keyClicks(txtFM, "99");
    // Three ways out are tried in turn: Escape here, then Tab, and last a click on another
    // control.
    QTest::keyClick(txtFM, Qt::Key_Escape);
    EXPECT_EQ(txtFM->text(), "108");

    QTest::keyClicks(txtFM, "99");
    QTest::keyClick(txtFM, Qt::Key_Tab);
    EXPECT_EQ(txtFM->text(), "108");
    // Shows that Tab really left the box, so that the text came back through the loss of focus.
    EXPECT_NE(QApplication::focusWidget(), txtFM);

    txtDiv->setFocus();
    txtDiv->selectAll();
    QTest::keyClicks(txtDiv, "9900");
    // REFH serves as the other control because its click sends nothing; the empty record then also
    // proves that 9900 was not tuned to.
    QTest::mouseClick(control<QPushButton>("cmdREFH"), Qt::LeftButton);
    EXPECT_EQ(txtDiv->text(), "10800");
    EXPECT_TRUE(port.events().empty());
}

// Enter presses the focused button, as Space does.
TEST_F(PanelTest, EnterPressesTheFocusedButton) {
    auto* cmdREFH = control<QPushButton>("cmdREFH");
    cmdREFH->setFocus();
    QTest::keyClick(cmdREFH, Qt::Key_Return);
    EXPECT_EQ(textOf("lblREFH"), "1.25 Khz Reference frequency");
    EXPECT_EQ(textOf("txtB"), "1110000100000000");
    EXPECT_TRUE(port.events().empty());

    auto* cmdSend = control<QPushButton>("cmdSend");
    cmdSend->setFocus();
    // The keypad's Enter is a different key code from Return, which the first half uses, so both
    // are covered. The word sent carries the REFH bit set there.
    QTest::keyClick(cmdSend, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(port.writes(), frameWrites("1110000100000000"));
}

// A failed write as the ppdev port words it.
constexpr const char* kWriteFailed =
    "/dev/parport0: writing the data register failed: No such device. The frame was stopped. "
    "Check that the port and its driver are still there; the next send tries again.";

// A failed send still moves the slider. The first Right goes to 10810 and fails; the second goes
// on to 10820 and sends 0010101001000100, so the failed frame is not sent in between.
TEST_F(PanelTest, AWriteThatFailsLaterIsToldOnceAfterTheKeyAndTheWindowStaysUsable) {
    auto* hscDiv = control<QScrollBar>("hscDiv");
    hscDiv->setFocus();
    port.failing = true;
    port.failure = kWriteFailed;
    DialogCatcher dialog;
    QTest::keyClick(hscDiv, Qt::Key_Right);
    // The message must wait until the key has been handled: it opens only once the event loop
    // runs, which the wait below lets happen.
    EXPECT_EQ(dialog.seen, 0) << "the dialog opened inside the key's handling";
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.seen == 1; }));
    EXPECT_EQ(dialog.text, kWriteFailed);
    EXPECT_TRUE(form->isVisible());

    port.failing = false;
    QTest::keyClick(hscDiv, Qt::Key_Right);
    EXPECT_EQ(port.writes(), frameWrites("0010101001000100"));
    // Still 1: the frame that went out whole brings no further dialog.
    EXPECT_EQ(dialog.seen, 1);
}

// An operator clicks an arrow or the trough (press, 150 ms, release) while the port fails, and
// reads each dialog for 700 ms, longer than the press takes to start repeating. The mouse goes
// through the window, as the system's input does, so that an open dialog blocks it.
TEST_F(PanelTest, AFailedPressOnTheRatioSliderStepsOnceOpensOneDialogAndSendsNothingLater) {
    struct Case {
        QStyle::SubControl part;
        std::int32_t steppedTo;
        const char* nextClickSends;  // word A of the next step
    };
    // The second row goes on from where the first ended. The arrow fails at 10810 and then sends
    // 10820; a page back from there fails at 10720 and then sends 10620.
    const Case cases[] = {
        {QStyle::SC_ScrollBarAddLine, 10810, "0010101001000100"},
        {QStyle::SC_ScrollBarSubPage, 10720, "0010100101111100"},
    };
    auto* hscDiv = control<QScrollBar>("hscDiv");
    QWindow* window = form->windowHandle();
    for (const Case& c : cases) {
        // Worked out afresh for each row, in the form's coordinates, because the mouse events go
        // to its window and not to the slider.
        const QPoint part = hscDiv->mapTo(form.get(), centreOf(hscDiv, c.part));
        port.failing = true;
        port.failure = kWriteFailed;
        DialogCatcher dialog(std::chrono::milliseconds(700));
        // Set before the press so that it can fire from whatever event loop is running by then. At
        // 150 ms the dialog is meant to be open, since it stays for 700, so the release falls on a
        // blocked window and the slider may never see it.
        QTimer::singleShot(150, form.get(), [&] { QTest::mouseRelease(window, Qt::LeftButton, {}, part); });
        QTest::mousePress(window, Qt::LeftButton, {}, part);
        // Longer than the 700 ms the dialog stays, so it is closed again before the port is made
        // to work.
        QTest::qWait(1000);
        // From here on a late repeat would send a real frame and show in the record; with the port
        // still failing it would leave no writes there.
        port.failing = false;
        QTest::qWait(1000);  // a repeat still armed would step the chip now

        EXPECT_EQ(dialog.seen, 1) << c.steppedTo;
        // Counts dialogs open together, which a repeating press could stack up while the first was
        // still being read.
        EXPECT_EQ(dialog.mostAtOnce, 1) << c.steppedTo;
        EXPECT_EQ(dialog.text, kWriteFailed) << c.steppedTo;
        EXPECT_TRUE(port.events().empty()) << port.writes().size() << " writes";
        // One step only, although the button was down when the send failed: the slider and the
        // tuner must agree on the same ratio.
        EXPECT_EQ(hscDiv->value(), c.steppedTo);
        EXPECT_EQ(form->tuner().ratio(), c.steppedTo);
        EXPECT_EQ(textOf("Label6"), "Not sent: No such device");

        // The slider is let go: the next click is one step and one frame.
        QTest::mouseClick(window, Qt::LeftButton, {}, part);
        EXPECT_EQ(port.writes(), frameWrites(c.nextClickSends)) << c.steppedTo;
        EXPECT_EQ(textOf("Label6"), "SAA1057 on the recording port");
        port.clear();
    }
}

// The footer after a frame that failed: the system's reason, the whole message as its tooltip,
// its own text and background colours; a whole frame brings the normal footer back.
TEST_F(PanelTest, TheFooterSaysNotSentUntilAFrameGoesOutWhole) {
    struct Case {
        const char* message;
        const char* footer;
    };
    // The footer takes the first sentence and, of that, what follows its last colon:
    // "/dev/parport0: writing the data register failed: No such device. The frame..." gives "No
    // such device". A message with neither colon nor further sentence, such as "gone", is used
    // whole.
    const Case cases[] = {
        {kWriteFailed, "Not sent: No such device"},
        {"/dev/parport0: in use. Another program is using this port.", "Not sent: in use"},
        {"/dev/parport0: Permission denied. Your user may not use this port.",
         "Not sent: Permission denied"},
        {"gone", "Not sent: gone"},
    };
    auto* footer = control<QLabel>("Label6");
    // Read while nothing has failed yet, to compare with once the footer is back to normal.
    const QColor normalText = footer->palette().color(QPalette::WindowText);
    DialogCatcher dialog;
    for (const Case& c : cases) {
        port.failing = true;
        port.failure = c.message;
        clickOn("cmdSend");
        EXPECT_EQ(footer->text(), c.footer);
        EXPECT_EQ(footer->toolTip(), c.message);
        EXPECT_EQ(footer->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        EXPECT_EQ(footer->palette().color(QPalette::Window), QColor(160, 0, 0));
        EXPECT_TRUE(footer->autoFillBackground());
        // One catcher serves all the rows, so the wait is for this row's text, not for a count.
        // The messages all differ, so the dialog of an earlier row cannot satisfy it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.text == c.message; })) << c.message;

        port.failing = false;
        // The port works again at this point, so a retry made without the operator would have left
        // writes.
        EXPECT_TRUE(port.events().empty()) << "nothing is sent again on its own";
        clickOn("cmdSend");
        EXPECT_EQ(port.writes(), frameWrites("1100000100000000"));
        EXPECT_EQ(footer->text(), "SAA1057 on the recording port");
        EXPECT_EQ(footer->toolTip(), "");
        EXPECT_EQ(footer->palette().color(QPalette::WindowText), normalText);
        EXPECT_FALSE(footer->autoFillBackground());
        // Empties the record for the next row, whose check that nothing was sent expects it empty
        // after the failure.
        port.clear();
    }
}

// A port's message holds outside text (a device's name, the system's reason): the footer, its
// tooltip and the dialog show it as it stands, never as markup.
TEST_F(PanelTest, TheFooterAndTheDialogShowAPortsMessageAsItStands) {
    auto* footer = control<QLabel>("Label6");
    port.failing = true;
    // Has tags both in the device's name and in the reason, and an ampersand, so each place that
    // shows the message has something it could misread.
    port.failure = "/dev/<b>x</b>: <i>gone</i>. Plug it in & again.";
    DialogCatcher dialog;
    clickOn("cmdSend");
    EXPECT_EQ(footer->textFormat(), Qt::PlainText);
    EXPECT_EQ(footer->text(), "Not sent: <i>gone</i>");
    // A tooltip has no plain-text setting and Qt guesses whether its text is markup. The message
    // is therefore escaped inside a paragraph of its own: < becomes &lt; and & becomes &amp;,
    // which are drawn as the original characters.
    EXPECT_EQ(footer->toolTip(), "<p>/dev/&lt;b&gt;x&lt;/b&gt;: &lt;i&gt;gone&lt;/i&gt;. Plug it in &amp; again.</p>");
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.seen == 1; }));
    EXPECT_EQ(dialog.format, Qt::PlainText);
    EXPECT_EQ(dialog.text.toStdString(), port.failure);
}

TEST_F(PanelTest, ALongReasonIsCutToTheFooterWithAnEllipsis) {
    auto* footer = control<QLabel>("Label6");
    port.failing = true;
    // The dot in "inpoutx64.dll" has no space after it and must not end the first sentence, or the
    // footer would show only "inpoutx64".
    port.failure = "inpoutx64.dll could not be loaded (The specified module could not be found). "
                   "It was looked for in the program's folder.";
    DialogCatcher dialog;
    clickOn("cmdSend");
    const QString shown = footer->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Without its last character, the ellipsis, the text must be the beginning of the full line.
    // How much is left depends on the font, so no fixed cut is expected.
    EXPECT_TRUE(QString("Not sent: inpoutx64.dll could not be loaded (The specified module could not be found)")
                    .startsWith(shown.chopped(1)))
        << shown.toStdString();
    // "Not sent: " takes 10 characters and the ellipsis one, so more than 12 means that at least
    // two characters of the reason are shown.
    EXPECT_GT(shown.size(), 12) << shown.toStdString();
    EXPECT_LE(footer->fontMetrics().horizontalAdvance(shown), footer->width());
    // What the footer cuts off can still be read here: the tooltip holds the whole message, second
    // sentence included.
    EXPECT_EQ(footer->toolTip(), QString::fromStdString(port.failure));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.seen == 1; }));
}

TEST(FrequencyText, IsAGeneralNumberInTheUsersLocale) {
    struct Case {
        QLocale::Language language;
        std::int32_t ratio;
        const char* shown;
    };
    // At 10 kHz a step, 10800 is 108 MHz and 7371 is 73.71 MHz. Zeros at the end are dropped, and
    // the locale changes only the decimal sign.
    const Case cases[] = {
        {QLocale::English, 10800, "108"},  {QLocale::English, 9820, "98.2"},
        {QLocale::English, 7371, "73.71"}, {QLocale::English, 13070, "130.7"},
        {QLocale::German, 9820, "98,2"},   {QLocale::German, 7371, "73,71"},
        {QLocale::German, 10800, "108"},
    };
    // A default-made QLocale is a copy of the current default. Failed EXPECTs do not leave the
    // test, so the line that restores it is still reached.
    const QLocale before;
    for (const Case& c : cases) {
        QLocale::setDefault(QLocale(c.language));
        EXPECT_EQ(frequencyText(c.ratio, saa1057::kStartGrid), c.shown) << c.ratio;
    }
    QLocale::setDefault(QLocale(QLocale::German));
    // The same ratio on the other grid: 9820 x 12.5 kHz is 122.75 MHz, against 98.2 MHz at 10 kHz
    // a step.
    EXPECT_EQ(frequencyText(9820, saa1057::Grid{1250}), "122,75");
    QLocale::setDefault(before);
}

}  // namespace
}  // namespace panel::testing
