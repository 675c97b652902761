#pragma once
// What the window does, without a toolkit: the load sequence, one handler per notification,
// `composeB`, the text each display shows, and what a port failure does. A face (Qt, Win32)
// draws the controls, reports their notifications here and shows what it is told.

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "bus.hpp"
#include "description.hpp"
#include "port.hpp"
#include "sweep.hpp"
#include "tune.hpp"
#include "tuner.hpp"

namespace window {

// The footer line: what the window drives, or "Not sent: " and the system's reason.
struct Footer {
    std::string text;      // a face may cut it to the label's width, with an ellipsis
    std::string toolTip;   // the whole message while not sent, else ""
    bool notSent = false;  // drawn in kNotSentColours, else in the window's own
    friend bool operator==(const Footer&, const Footer&) = default;
};

// What the behaviour tells a face to do. Every call is made while a notification (or the load
// sequence) is handled.
class Face {
public:
    virtual ~Face() = default;
    // A text box's text or a label's caption.
    virtual void showText(Control control, std::string_view text) = 0;
    // Puts a scroll bar's thumb at `value`. The face reports no change for it: the behaviour
    // runs the change handler itself where one is due.
    virtual void showValue(Control bar, std::int32_t value) = 0;
    virtual void showFooter(const Footer& footer) = 0;
    // Ends a press on an arrow or the trough of the bar as if the mouse had been released, so
    // that auto-repeat does not step on while a failure is told. A held thumb is left alone.
    virtual void letGo(Control bar) = 0;
    // Shows `message` in a dialog once the input event being handled is over (opened inside it,
    // the dialog would swallow the release of a press), then reports dialogClosed().
    virtual void showDialogLater(std::string_view message) = 0;
    // The user's locale's decimal separator, read afresh for each frequency text ("," or ".").
    virtual std::string decimalSeparator() const = 0;
};

// What a sweep needs of a face besides Face: a wake-up from its event loop, so that the window
// answers between frames, and a place to show how far it got.
class SweepFace {
public:
    virtual ~SweepFace() = default;
    // Calls Form1Model::sweepDue() from the event loop at `due`, at once when it is past.
    virtual void wakeAt(saa1057::SweepClock::time_point due) = 0;
    virtual void cancelWake() = 0;
    // After each frame and at the end: "step 3 of 206: 87.7 MHz (ratio 8770)", "Stopped after
    // step 3 of 206 (87.7 MHz, ratio 8770)"; whether it still runs.
    virtual void showSweep(std::string_view line, bool running) = 0;
};

// The keys a face reports before the focused control handles them.
enum class Key { Enter, Escape };

// Where the focus went when it left a box, as a toolkit tells it: another control of the window
// (the tab key, a click, a mnemonic), a menu, or elsewhere (a dialog, another window, the
// program's own move).
enum class FocusTo { AnotherControl, Menu, Elsewhere };

// Only the operator's own moves inside the window leave a box: a menu, a dialog or another
// window leave what was typed be, to be entered on return.
constexpr bool leavesBox(FocusTo to) {
    return to == FocusTo::AnotherControl;
}

// A wheel's notch, in the eighths of a degree both toolkits count (Qt's angle delta, Win32's
// WHEEL_DELTA).
inline constexpr int kWheelNotch = 120;
// The desktop's "a page a notch" setting, for Form1Model::wheeled.
inline constexpr int kPagePerNotch = 0;

class Form1Model {
public:
    // footer: one line that says what the window drives. log: where each port failure is
    // written too (none: nowhere).
    Form1Model(saa1057::PortAccess& port, Face& face, std::string footer,
               saa1057::Spinner& spinner = saa1057::busyWait(), std::ostream* log = nullptr);

    // Brings the window to its working state and sends word A for 108 MHz. Run it once, before
    // the window is shown. Throws PortError when the port cannot be had at the first write.
    void load();

    // The notifications a face reports, each handled to its end.
    // The completed change of a scroll bar's value to `value`, by the operator or the face; a
    // value past an end is taken as that end.
    void changed(Control bar, std::int32_t value);
    void clicked(Control button);
    // A list's selected position, -1 for none.
    void selected(Control list, int position);
    // Tunes to a ratio (the Tune to… dialog's OK): sets hscDiv (within its ends) and sends the
    // frame, also when hscDiv already holds the ratio, since the operator asked for it.
    void tuneTo(std::int32_t ratio);
    // Tune to…'s OK with what was typed: tunes as tuneTo and returns "" where the rules take it,
    // else the line the dialog shows (and nothing is sent).
    std::string tune(TuneUnit unit, std::string_view typed);
    // What Tune to… opens with in `unit`: the present tuning, in MHz on the chip's grid.
    std::string presentTuning(TuneUnit unit) const;
    // The dialog asked for by showDialogLater was closed.
    void dialogClosed();
    // A key on the control that has the focus (Form1 when none has), before the control's own
    // handling; `typed` is what a text box holds. While a sweep runs, Escape stops it, whatever
    // has the focus. Enter presses a push button, and in a box that tunes (traits.tunes) tunes
    // to what was typed as Tune to… does: its rules, its message (in a dialog, the text left in
    // the box for a mend), its one frame. Escape in such a box puts back what it showed.
    // Whether the key was used; a face hands an unused key on to the control.
    bool pressed(Key key, Control focused, std::string_view typed = {});
    // The focus left a box for `to`: where the operator left it (leavesBox), what was typed and
    // not entered gives way to what the box showed.
    void focusLeft(Control box, FocusTo to);
    // The wheel over a bar, whatever key is held: `delta` in eighths of a degree, positive turned
    // away from the operator, which moves the thumb towards the minimum as it scrolls a page up.
    // Each whole notch (kWheelNotch; parts add up while it turns one way) is `arrowStepsPerNotch`
    // arrow steps, the desktop's setting, or a page step where that is kPagePerNotch. The face
    // shows the value it is told and reports no change for it.
    void wheeled(Control bar, int delta, int arrowStepsPerNotch);

    // A sweep: the first frame goes at once, each next one when `face` wakes the model for it;
    // the slider and the displays follow each frame. A port failure ends it as any failed frame
    // is told; a change of the ratio by the operator, or tuneTo, stops it first.
    void startSweep(saa1057::SweepPlan plan, SweepFace& face);
    void sweepDue();
    // Stop or Escape: no frame after the one sent last (between events none is on the wire).
    void stopSweep();
    bool sweeping() const { return sweep_.has_value(); }

    // What the window shows and holds now.
    const saa1057::Tuner& tuner() const { return tuner_; }
    const std::string& text(Control control) const { return texts_[index(control)]; }
    std::int32_t value(Control bar) const { return values_[index(bar)]; }
    const Footer& footer() const { return footer_; }
    bool loaded() const { return loaded_; }

private:
    static constexpr std::size_t index(Control control) { return static_cast<std::size_t>(control); }

    void hscDiv_Change();
    void scvDel_Change();
    void cmdSend_Click();
    void toggle_Click(Control button);
    void list_Click(Control list, int position);
    void composeB();

    void showRatio();
    void showFrequency();
    void endSweep(const std::string& line);
    // Takes `value` as the bar's, within its ends, and returns what it took.
    std::int32_t storeWithinEnds(Control bar, std::int32_t value);
    void show(Control control, std::string text);
    bool sendSafely(void (saa1057::Tuner::*send)());
    bool sendSafely(const std::function<void()>& send);
    void reportPortFailure(const saa1057::PortError& error);
    void askForDialog(std::string_view message);
    void showFooter(Footer footer);

    saa1057::Tuner tuner_;
    Face& face_;
    const std::string footerText_;
    std::ostream* log_;
    std::array<std::string, kControlCount> texts_;
    std::array<std::int32_t, kControlCount> values_{};
    Footer footer_;
    bool loaded_ = false;
    std::exception_ptr loadFailure_;
    bool dialogAsked_ = false;
    std::array<int, kControlCount> wheelTurned_{};  // the part of a notch not yet moved
    std::optional<saa1057::Sweep> sweep_;
    SweepFace* sweepFace_ = nullptr;
};

// The system's reason from a port's message, "port: what went wrong: the reason. What to do.",
// for the footer, which has room for no more.
std::string shortReason(std::string_view message);

}  // namespace window
