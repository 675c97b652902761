// The window's behaviour without a toolkit, through a face that writes down what it is told.
#include "form1_model.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "recording_port.hpp"
#include "sent_words.hpp"

namespace window {
namespace {

using saa1057::testing::sentWords;
using Lines = std::vector<std::string>;

// Writes every instruction down as one line.
class RecordingFace : public Face {
public:
    void showText(Control control, std::string_view text) override {
        said.push_back(std::string(nameOf(control)) + " = " + std::string(text));
    }
    void showValue(Control bar, std::int32_t value) override {
        said.push_back(std::string(nameOf(bar)) + " at " + std::to_string(value));
    }
    void showFooter(const Footer& footer) override {
        said.push_back("footer " + footer.text + (footer.notSent ? " (not sent) " : " ") + "[" + footer.toolTip + "]");
    }
    void letGo(Control bar) override { said.push_back("let go " + std::string(nameOf(bar))); }
    void showDialogLater(std::string_view message) override { said.push_back("dialog " + std::string(message)); }
    std::string decimalSeparator() const override { return separator; }

    Lines take() { return std::exchange(said, {}); }
    Lines said;
    std::string separator = ",";
};

class FailingPort : public saa1057::RecordingPort {
public:
    void Out32(std::int16_t registerAddress, std::int16_t value) override {
        if (failing || writesBeforeFailing-- == 0) {
            throw saa1057::PortError("/dev/parport0: cannot write: No such device. Plug the card in again.");
        }
        RecordingPort::Out32(registerAddress, value);
    }
    bool failing = false;
    int writesBeforeFailing = -1;  // fails from that write on, once it is counted down to 0
};

class Form1ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.load();
        face.take();
        port.clear();
    }
    Lines words() {
        Lines sent = sentWords(port.events());
        port.clear();
        return sent;
    }

    FailingPort port;
    RecordingFace face;
    std::ostringstream log;
    Form1Model model{port, face, "Port: recording", port, &log};
};

TEST(Form1ModelLoad, ShowsTheStartAndSendsWordAWithoutDelayThenIdles) {
    FailingPort port;
    RecordingFace face;
    Form1Model model(port, face, "Port: recording", port);
    EXPECT_EQ(model.value(Control::hscDiv), 9820);
    EXPECT_EQ(model.text(Control::lblREFH), "1 Khz Reference frequency");
    EXPECT_EQ(model.text(Control::Label6), "Port: recording");
    EXPECT_TRUE(port.events().empty());

    model.load();
    EXPECT_EQ(face.said, (Lines{"hscDiv at 10800", "txtFM = 108", "txtDiv = 10800", "txtA = 0010101000110000",
                                "txtB = 1100000100000000"}));
    EXPECT_EQ(sentWords(port.events()), (Lines{"0010101000110000", "idle"}));
    // 49 writes for the frame (5 around it, 2 per zero, 4 per one), 2 to idle, and no wait at all.
    EXPECT_EQ(port.events().size(), 51u);
    EXPECT_EQ(port.writes().size(), 51u);
    EXPECT_EQ(model.tuner().busSpeed(), 100);
    EXPECT_TRUE(model.loaded());
}

TEST(Form1ModelLoad, APortThatCannotBeHadIsRaisedFromLoadAndNothingIsAsked) {
    FailingPort port;
    port.failing = true;
    RecordingFace face;
    Form1Model model(port, face, "Port: recording", port);
    EXPECT_THROW(model.load(), saa1057::PortError);
    EXPECT_EQ(face.said, (Lines{"hscDiv at 10800", "txtFM = 108", "txtDiv = 10800", "txtA = 0010101000110000"}));
    EXPECT_FALSE(model.loaded());
}

TEST(Form1ModelLoad, APortThatFailsAtTheIdleWritesIsRaisedFromLoadToo) {
    FailingPort port;
    port.writesBeforeFailing = 49;  // word A for 10800 goes out whole, the idle write fails
    RecordingFace face;
    Form1Model model(port, face, "Port: recording", port);
    EXPECT_THROW(model.load(), saa1057::PortError);
    EXPECT_EQ(sentWords(port.events()), (Lines{"0010101000110000"}));
    EXPECT_EQ(face.said.back(), "txtB = 1100000100000000");
    EXPECT_FALSE(model.loaded());
}

TEST_F(Form1ModelTest, EachRatioChangeShowsAndSendsOneFrame) {
    const struct {
        std::int32_t ratio;
        const char* mhz;
        const char* wordA;
    } cases[] = {
        {9820, "98,2", "0010011001011100"},
        {7370, "73,7", "0001110011001010"},
        {13070, "130,7", "0011001100001110"},
        {7371, "73,71", "0001110011001011"},
    };
    for (const auto& c : cases) {
        model.changed(Control::hscDiv, c.ratio);
        EXPECT_EQ(face.take(), (Lines{std::string("txtFM = ") + c.mhz, "txtDiv = " + std::to_string(c.ratio),
                                      std::string("txtA = ") + c.wordA}));
        EXPECT_EQ(words(), (Lines{c.wordA}));
        EXPECT_EQ(model.text(Control::txtFM), c.mhz);
    }
    face.separator = ".";  // the locale changed while the window was up
    model.changed(Control::hscDiv, 9820);
    EXPECT_EQ(face.take().front(), "txtFM = 98.2");
}

TEST_F(Form1ModelTest, AValuePastAnEndIsTakenAsThatEnd) {
    model.changed(Control::hscDiv, 20000);
    EXPECT_EQ(face.take(), (Lines{"txtFM = 130,7", "txtDiv = 13070", "txtA = 0011001100001110"}));
    EXPECT_EQ(words(), (Lines{"0011001100001110"}));
    model.changed(Control::scvDel, 0);
    EXPECT_EQ(model.tuner().busSpeed(), 50);
    face.take();
    model.tuneTo(7000);
    EXPECT_EQ(face.take(), (Lines{"hscDiv at 7370", "txtFM = 73,7", "txtDiv = 7370", "txtA = 0001110011001010"}));
}

TEST_F(Form1ModelTest, BusSpeedChangesOnlyTheDelay) {
    model.changed(Control::scvDel, 1000);
    EXPECT_TRUE(face.take().empty());
    EXPECT_TRUE(port.events().empty());
    EXPECT_EQ(model.tuner().busSpeed(), 1000);
    model.clicked(Control::cmdSend);
    ASSERT_GE(port.events().size(), 3u);
    EXPECT_EQ(port.events()[1], saa1057::waitEvent(1000));
    EXPECT_EQ(port.events()[2], saa1057::waitEvent(10000));
}

TEST_F(Form1ModelTest, TogglesFlipTheirLabelAndWordBOnScreenOnly) {
    const struct {
        Control button;
        const char* on;
        const char* wordOn;
        const char* off;
    } cases[] = {
        {Control::cmdREFH, "lblREFH = 1.25 Khz Reference frequency", "txtB = 1110000100000000",
         "lblREFH = 1 Khz Reference frequency"},
        {Control::cmdSLA, "lblSLA = Load mode - synchronous", "txtB = 1100000110000000",
         "lblSLA = Load mode - asynchronous"},
        {Control::cmdBRM, "lblBRM = Current switched", "txtB = 1100000100010000", "lblBRM = Current always on"},
    };
    for (const auto& c : cases) {
        model.clicked(c.button);
        EXPECT_EQ(face.take(), (Lines{c.on, c.wordOn}));
        model.clicked(c.button);
        EXPECT_EQ(face.take(), (Lines{c.off, "txtB = 1100000100000000"}));
    }
    EXPECT_TRUE(port.events().empty());
}

TEST_F(Form1ModelTest, ListSelectionsComposeWordBAndNothingSelectedKeepsTheCode) {
    const struct {
        Control list;
        int position;
        const char* wordB;
    } steps[] = {
        {Control::lstCurrent, 4, "1101110100000000"}, {Control::lstCurrent, -1, "1101110100000000"},
        {Control::lstPhase, 1, "1101110101000000"},   {Control::lstPhase, 2, "1101110101100000"},
        {Control::lstTest, 3, "1101110101100101"},    {Control::lstTest, 9, "1101110101100101"},
        {Control::lstCurrent, 0, "1100000101100101"},
    };
    for (const auto& step : steps) {
        model.selected(step.list, step.position);
        EXPECT_EQ(face.take(), (Lines{std::string("txtB = ") + step.wordB})) << nameOf(step.list) << step.position;
    }
    EXPECT_TRUE(port.events().empty());
    model.clicked(Control::cmdSend);
    EXPECT_EQ(words(), (Lines{"1100000101100101"}));
}

TEST_F(Form1ModelTest, TuneToSendsAlsoTheRatioAlreadyHeld) {
    model.tuneTo(9820);
    EXPECT_EQ(face.take(), (Lines{"hscDiv at 9820", "txtFM = 98,2", "txtDiv = 9820", "txtA = 0010011001011100"}));
    model.tuneTo(9820);
    EXPECT_EQ(face.take(), (Lines{"hscDiv at 9820", "txtFM = 98,2", "txtDiv = 9820", "txtA = 0010011001011100"}));
    EXPECT_EQ(words(), (Lines{"0010011001011100", "0010011001011100"}));
    EXPECT_EQ(model.value(Control::hscDiv), 9820);
}

TEST_F(Form1ModelTest, TuneToTextTunesWhatTheRulesTakeInTheLocalesSeparator) {
    EXPECT_EQ(model.tune(TuneUnit::MHz, " 98,2 "), "");
    EXPECT_EQ(words(), (Lines{"0010011001011100"}));
    EXPECT_EQ(model.tune(TuneUnit::Ratio, "10800"), "");
    EXPECT_EQ(words(), (Lines{"0010101000110000"}));
    face.take();
    EXPECT_EQ(model.tune(TuneUnit::MHz, "98.255"),
              "\"98.255\": not on the 10 kHz grid of the 1 kHz reference; the nearest are 98.25 and 98.26 MHz");
    EXPECT_EQ(model.tune(TuneUnit::Ratio, ""), "Nothing typed: the ratio must be a whole number from 7370 to 13070");
    EXPECT_TRUE(face.take().empty());
    EXPECT_TRUE(port.events().empty());
}

// The frequency shown is what the chip tunes to: the ratio on the grid of the reference in the
// last word B sent, so REFH alone changes none, and Send changes it at once.
TEST_F(Form1ModelTest, ShowsTheFrequencyOnTheGridOfTheReferenceLastSent) {
    model.changed(Control::hscDiv, 9820);
    face.take();
    words();
    model.clicked(Control::cmdREFH);
    EXPECT_EQ(face.take(), (Lines{"lblREFH = 1.25 Khz Reference frequency", "txtB = 1110000100000000"}));
    EXPECT_EQ(model.presentTuning(TuneUnit::MHz), "98,2");
    model.clicked(Control::cmdSend);
    EXPECT_EQ(face.take(), (Lines{"txtB = 1110000100000000", "txtFM = 122,75"}));
    EXPECT_EQ(model.presentTuning(TuneUnit::MHz), "122,75");
    EXPECT_EQ(model.presentTuning(TuneUnit::Ratio), "9820");
    model.clicked(Control::cmdSend);  // the same reference again: nothing more to show
    EXPECT_EQ(face.take(), (Lines{"txtB = 1110000100000000"}));
    EXPECT_EQ(words(), (Lines{"1110000100000000", "1110000100000000"}));

    EXPECT_EQ(model.tune(TuneUnit::MHz, "98.2"), "");
    EXPECT_EQ(face.take(), (Lines{"hscDiv at 7856", "txtFM = 98,2", "txtDiv = 7856", "txtA = 0001111010110000"}));
    EXPECT_EQ(words(), (Lines{"0001111010110000"}));
    EXPECT_EQ(model.tune(TuneUnit::MHz, "98,21"),
              "\"98,21\": not on the 12.5 kHz grid of the 1.25 kHz reference; the nearest are 98.2 and 98.2125 MHz");
    EXPECT_TRUE(model.pressed(Key::Enter, Control::txtFM, "98,125"));
    EXPECT_EQ(face.take(), (Lines{"hscDiv at 7850", "txtFM = 98,125", "txtDiv = 7850", "txtA = 0001111010101010"}));

    model.clicked(Control::cmdREFH);
    model.clicked(Control::cmdSend);
    EXPECT_EQ(face.take(), (Lines{"lblREFH = 1 Khz Reference frequency", "txtB = 1100000100000000",
                                  "txtB = 1100000100000000", "txtFM = 78,5"}));
}

// A word B that did not reach the chip leaves the grid it tunes on, and so the frequency shown.
TEST_F(Form1ModelTest, KeepsTheGridWhenWordBFailed) {
    model.clicked(Control::cmdREFH);
    port.failing = true;
    model.clicked(Control::cmdSend);
    port.failing = false;
    model.dialogClosed();
    face.take();
    EXPECT_EQ(model.tuner().chipGrid(), (saa1057::Grid{1000}));
    EXPECT_EQ(model.tune(TuneUnit::MHz, "98.2"), "");
    EXPECT_EQ(words(), (Lines{"0010011001011100"}));
}

TEST_F(Form1ModelTest, AFailureStopsTheFrameLetsTheSliderGoAndAsksForOneDialog) {
    const std::string message = "/dev/parport0: cannot write: No such device. Plug the card in again.";
    port.failing = true;
    model.changed(Control::hscDiv, 10810);
    EXPECT_EQ(face.take(),
              (Lines{"txtFM = 108,1", "txtDiv = 10810", "txtA = 0010101000111010", "let go hscDiv",
                     "footer Not sent: No such device (not sent) [" + message + "]", "dialog " + message}));
    EXPECT_EQ(model.footer(), (Footer{"Not sent: No such device", message, true}));
    EXPECT_EQ(model.text(Control::Label6), "Not sent: No such device");
    EXPECT_EQ(log.str(), message + "\n");

    // While that dialog is up, a further failure tells the footer only.
    model.clicked(Control::cmdSend);
    EXPECT_EQ(face.take(), (Lines{"txtB = 1100000100000000", "let go hscDiv",
                                  "footer Not sent: No such device (not sent) [" + message + "]"}));
    model.dialogClosed();
    model.clicked(Control::cmdSend);
    EXPECT_EQ(face.take().back(), "dialog " + message);
    EXPECT_TRUE(port.events().empty()) << "nothing is sent again on its own";

    // The next whole frame puts the footer back, once.
    port.failing = false;
    model.clicked(Control::cmdSend);
    EXPECT_EQ(face.take(), (Lines{"txtB = 1100000100000000", "footer Port: recording []"}));
    EXPECT_EQ(words(), (Lines{"1100000100000000"}));
    model.clicked(Control::cmdSend);
    EXPECT_EQ(face.take(), (Lines{"txtB = 1100000100000000"}));
}

// Enter in a box that tunes reads it by Tune to…'s rules and sends its one frame, or asks for
// one dialog with the rule's line and leaves the typing be; Escape and leaving put back what
// the box showed. Enter presses a button. Nothing else takes the keys.
TEST_F(Form1ModelTest, EnterTunesToATypedBoxAndPressesAButton) {
    EXPECT_TRUE(model.pressed(Key::Enter, Control::txtFM, "98.2"));
    EXPECT_EQ(face.take(), (Lines{"hscDiv at 9820", "txtFM = 98,2", "txtDiv = 9820", "txtA = 0010011001011100"}));
    EXPECT_EQ(words(), (Lines{"0010011001011100"}));

    EXPECT_TRUE(model.pressed(Key::Enter, Control::txtDiv, " 9820 "));  // held already: sent again
    EXPECT_EQ(words(), (Lines{"0010011001011100"}));
    face.take();

    EXPECT_TRUE(model.pressed(Key::Enter, Control::txtFM, "98,255"));
    EXPECT_TRUE(model.pressed(Key::Enter, Control::txtDiv, ""));  // while the first dialog is up
    EXPECT_EQ(face.take(),
              (Lines{"dialog \"98,255\": not on the 10 kHz grid of the 1 kHz reference; the nearest are 98.25 and 98.26 MHz"}));
    model.dialogClosed();
    EXPECT_TRUE(model.pressed(Key::Enter, Control::txtDiv, "98.2"));
    EXPECT_EQ(face.take(), (Lines{"dialog \"98.2\": the ratio must be a whole number from 7370 to 13070"}));
    EXPECT_TRUE(words().empty());

    EXPECT_TRUE(model.pressed(Key::Escape, Control::txtFM));
    model.focusLeft(Control::txtDiv, FocusTo::AnotherControl);
    model.focusLeft(Control::txtA, FocusTo::AnotherControl);  // shows only: nothing to put back
    EXPECT_EQ(face.take(), (Lines{"txtFM = 98,2", "txtDiv = 9820"}));
    // A menu, a dialog or another window leave the typing be.
    model.focusLeft(Control::txtFM, FocusTo::Menu);
    model.focusLeft(Control::txtDiv, FocusTo::Elsewhere);
    EXPECT_TRUE(face.take().empty());

    EXPECT_TRUE(model.pressed(Key::Enter, Control::cmdREFH));
    EXPECT_EQ(face.take(), (Lines{"lblREFH = 1.25 Khz Reference frequency", "txtB = 1110000100000000"}));
    EXPECT_TRUE(model.pressed(Key::Enter, Control::cmdSend));
    EXPECT_EQ(words(), (Lines{"1110000100000000"}));
    face.take();

    EXPECT_FALSE(model.pressed(Key::Escape, Control::cmdSend));
    EXPECT_FALSE(model.pressed(Key::Enter, Control::txtB, "1111111111111111"));
    EXPECT_FALSE(model.pressed(Key::Escape, Control::txtA));
    EXPECT_FALSE(model.pressed(Key::Enter, Control::lstPhase));
    EXPECT_TRUE(face.take().empty());
    EXPECT_TRUE(words().empty());
}

TEST_F(Form1ModelTest, ANotificationTheControlCannotGiveIsAFaceFault) {
    EXPECT_THROW(model.clicked(Control::lblREFH), std::logic_error);
    EXPECT_THROW(model.changed(Control::txtA, 1), std::logic_error);
    EXPECT_THROW(model.selected(Control::cmdSend, 0), std::logic_error);
    EXPECT_TRUE(face.take().empty());
}

// A sweep's wake-ups and lines, written into the window's face's list so that the order shows.
class RecordingSweepFace : public SweepFace {
public:
    explicit RecordingSweepFace(Lines& said) : said_(said) {}
    void wakeAt(saa1057::SweepClock::time_point due) override {
        said_.push_back("wake");
        lastWait = due - saa1057::SweepClock::now();
    }
    void cancelWake() override { said_.push_back("cancel"); }
    void showSweep(std::string_view line, bool running) override {
        said_.push_back("sweep " + std::string(line) + (running ? " (running)" : " (ended)"));
    }
    saa1057::SweepClock::duration lastWait{};

private:
    Lines& said_;
};

class SweepModelTest : public Form1ModelTest {
protected:
    void start(std::vector<std::int32_t> ratios) {
        model.startSweep({std::move(ratios), std::chrono::milliseconds(200), 1, false}, sweepFace);
    }
    RecordingSweepFace sweepFace{face.said};
};

TEST_F(SweepModelTest, SendsTheFirstFrameAtOnceAndEachNextWhenWokenWhileTheSliderFollows) {
    start({8192, 8193, 8194});
    EXPECT_EQ(face.take(), (Lines{"hscDiv at 8192", "txtFM = 81,92", "txtDiv = 8192", "txtA = 0010000000000000",
                                  "sweep step 1 of 3: 81,92 MHz (ratio 8192) (running)", "wake"}));
    EXPECT_EQ(words(), (Lines{"0010000000000000"}));
    EXPECT_GT(sweepFace.lastWait, std::chrono::milliseconds(150));
    EXPECT_LE(sweepFace.lastWait, std::chrono::milliseconds(200));
    EXPECT_TRUE(model.sweeping());

    model.sweepDue();
    EXPECT_EQ(face.take(), (Lines{"hscDiv at 8193", "txtFM = 81,93", "txtDiv = 8193", "txtA = 0010000000000001",
                                  "sweep step 2 of 3: 81,93 MHz (ratio 8193) (running)", "wake"}));
    EXPECT_EQ(words(), (Lines{"0010000000000001"}));
    model.sweepDue();
    EXPECT_EQ(face.take(), (Lines{"hscDiv at 8194", "txtFM = 81,94", "txtDiv = 8194", "txtA = 0010000000000010",
                                  "cancel", "sweep Done: step 3 of 3: 81,94 MHz (ratio 8194) (ended)"}));
    EXPECT_EQ(words(), (Lines{"0010000000000010"}));
    EXPECT_FALSE(model.sweeping());
    EXPECT_EQ(model.value(Control::hscDiv), 8194);
    EXPECT_EQ(model.tuner().ratio(), 8194);
}

TEST_F(SweepModelTest, StopsAfterTheFrameSentLastAndALateWakeSendsNothing) {
    start({8192, 8193, 8194, 8195});
    model.sweepDue();
    face.take();
    words();
    model.stopSweep();
    EXPECT_EQ(face.take(), (Lines{"cancel", "sweep Stopped after step 2 of 4 (81,93 MHz, ratio 8193) (ended)"}));
    model.sweepDue();
    model.stopSweep();
    EXPECT_TRUE(face.take().empty());
    EXPECT_TRUE(words().empty());
    EXPECT_EQ(model.value(Control::hscDiv), 8193);
}

TEST_F(SweepModelTest, APortFailureEndsItAsAFailedFrameIsTold) {
    start({8192, 8193, 8194, 8195});
    model.sweepDue();
    face.take();
    words();
    port.failing = true;
    model.sweepDue();
    const std::string message = "/dev/parport0: cannot write: No such device. Plug the card in again.";
    EXPECT_EQ(face.take(),
              (Lines{"hscDiv at 8194", "txtFM = 81,94", "txtDiv = 8194", "txtA = 0010000000000010", "let go hscDiv",
                     "footer Not sent: No such device (not sent) [" + message + "]", "dialog " + message, "cancel",
                     "sweep Stopped by the port's failure after step 2 of 4 (81,93 MHz, ratio 8193) (ended)"}));
    EXPECT_FALSE(model.sweeping());
    EXPECT_EQ(model.value(Control::hscDiv), 8194);
    model.sweepDue();
    EXPECT_TRUE(face.take().empty()) << "nothing is sent again on its own";

    // The next sweep's first whole frame puts the footer back.
    port.failing = false;
    start({8195});
    EXPECT_EQ(face.take(), (Lines{"hscDiv at 8195", "txtFM = 81,95", "txtDiv = 8195", "txtA = 0010000000000011",
                                  "footer Port: recording []", "cancel",
                                  "sweep Done: step 1 of 1: 81,95 MHz (ratio 8195) (ended)"}));
}

TEST_F(SweepModelTest, AManualChangeOfTheRatioStopsItFirst) {
    start({8192, 8193, 8194});
    face.take();
    words();
    model.changed(Control::hscDiv, 9820);
    EXPECT_EQ(face.take(), (Lines{"cancel", "sweep Stopped after step 1 of 3 (81,92 MHz, ratio 8192) (ended)",
                                  "txtFM = 98,2", "txtDiv = 9820", "txtA = 0010011001011100"}));
    EXPECT_EQ(words(), (Lines{"0010011001011100"}));

    start({8192, 8193, 8194});
    face.take();
    model.tuneTo(10800);
    EXPECT_EQ(face.take(), (Lines{"cancel", "sweep Stopped after step 1 of 3 (81,92 MHz, ratio 8192) (ended)",
                                  "hscDiv at 10800", "txtFM = 108", "txtDiv = 10800", "txtA = 0010101000110000"}));
    // The bus speed is no ratio: the sweep goes on with it.
    start({8192, 8193});
    face.take();
    model.changed(Control::scvDel, 500);
    EXPECT_TRUE(model.sweeping());
    EXPECT_TRUE(face.take().empty());
}

// The sweep's frequencies were read on the grid the chip held at Start: a word B that moves the
// chip to the other grid stops it before it goes out, a word B on the same grid lets it run.
TEST_F(SweepModelTest, AWordBThatChangesTheGridStopsItFirst) {
    start({9820, 9821, 9822});
    model.clicked(Control::cmdREFH);
    face.take();
    words();
    model.clicked(Control::cmdSend);
    EXPECT_EQ(face.take(), (Lines{"txtB = 1110000100000000", "cancel",
                                  "sweep Stopped after step 1 of 3 (98,2 MHz, ratio 9820) (ended)", "txtFM = 122,75"}));
    EXPECT_EQ(words(), (Lines{"1110000100000000"}));
    EXPECT_FALSE(model.sweeping());

    start({9820, 9821, 9822});
    face.take();
    model.clicked(Control::cmdSend);
    EXPECT_EQ(face.take(), (Lines{"txtB = 1110000100000000"}));
    EXPECT_TRUE(model.sweeping());
}

TEST_F(SweepModelTest, EscapeStopsItWhateverHasTheFocusAndOtherwiseIsTheControls) {
    for (const Control focused : {Control::txtFM, Control::hscDiv, Control::lstPhase, Control::cmdSend, Control::Form1}) {
        start({8192, 8193, 8194});
        face.take();
        words();
        EXPECT_TRUE(model.pressed(Key::Escape, focused, "99")) << nameOf(focused);
        EXPECT_EQ(face.take(), (Lines{"cancel", "sweep Stopped after step 1 of 3 (81,92 MHz, ratio 8192) (ended)"}))
            << nameOf(focused);
        EXPECT_TRUE(words().empty());
    }
    EXPECT_FALSE(model.pressed(Key::Escape, Control::hscDiv));
    EXPECT_FALSE(model.pressed(Key::Escape, Control::Form1));
    // Enter does not stop it: on a push button it presses the button as ever.
    start({8192, 8193, 8194});
    EXPECT_TRUE(model.pressed(Key::Enter, Control::cmdSend));
    EXPECT_TRUE(model.sweeping());
}

struct WheelCase {
    Control bar;
    std::vector<int> deltas;  // one report each, in eighths of a degree
    int stepsPerNotch;
    std::int32_t from;
    Lines said;               // the face's lines after the last report
};

// Turned away from the operator, towards the minimum; three arrow steps a notch on a desktop
// set so; parts of a notch add up while turned one way; a page-a-notch desktop moves a page; the ends hold.
const WheelCase kWheelCases[] = {
    {Control::hscDiv, {120}, 3, 12163, {"hscDiv at 12133", "txtFM = 121,33", "txtDiv = 12133", "txtA = 0010111101100101"}},
    {Control::hscDiv, {-240}, 3, 12163, {"hscDiv at 12223", "txtFM = 122,23", "txtDiv = 12223", "txtA = 0010111110111111"}},
    {Control::hscDiv, {-60, -60}, 1, 9820, {"hscDiv at 9830", "txtFM = 98,3", "txtDiv = 9830", "txtA = 0010011001100110"}},
    {Control::hscDiv, {60}, 3, 9820, {}},
    // A turn back drops the part of a notch turned the other way, as Qt's own sliders do: one
    // notch back after half a notch forth is one notch.
    {Control::hscDiv, {60, -120}, 1, 9820, {"hscDiv at 9830", "txtFM = 98,3", "txtDiv = 9830", "txtA = 0010011001100110"}},
    {Control::hscDiv, {120}, kPagePerNotch, 9820, {"hscDiv at 9720", "txtFM = 97,2", "txtDiv = 9720", "txtA = 0010010111111000"}},
    {Control::hscDiv, {-120}, 3, 13070, {}},
    {Control::scvDel, {-120}, 3, 500, {"scvDel at 503"}},
    {Control::scvDel, {120}, kPagePerNotch, 500, {"scvDel at 460"}},
};

TEST(Form1ModelWheel, MovesABarByTheDesktopsStepsAndSendsAsAChange) {
    for (const WheelCase& c : kWheelCases) {
        const std::string what = std::string(nameOf(c.bar)) + " from " + std::to_string(c.from);
        FailingPort port;
        RecordingFace face;
        Form1Model model(port, face, "Port: recording", port);
        model.load();
        model.changed(c.bar, c.from);
        face.take();
        port.clear();
        for (const int delta : c.deltas) {
            model.wheeled(c.bar, delta, c.stepsPerNotch);
        }
        EXPECT_EQ(face.take(), c.said) << what;
        const bool sends = c.bar == Control::hscDiv && !c.said.empty();
        EXPECT_EQ(sentWords(port.events()), sends ? Lines{c.said.back().substr(7)} : Lines{}) << what;
        EXPECT_THROW(model.wheeled(Control::txtFM, 120, 3), std::logic_error);
    }
}

TEST(ShortReason, IsTheLastPartOfTheFirstSentence) {
    EXPECT_EQ(shortReason("/dev/parport0: cannot write: No such device. Plug it in."), "No such device");
    EXPECT_EQ(shortReason("inpoutx64.dll could not be loaded (The module was not found)."),
              "inpoutx64.dll could not be loaded (The module was not found)");
    EXPECT_EQ(shortReason("LPT1: driver closed"), "driver closed");
}

}  // namespace
}  // namespace window
