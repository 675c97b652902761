#pragma once
// What a page tells the bench: one of the operator's actions, written as a line of the window's
// operator scripts (`click cmdREFH`, `select lstCurrent 4`, `arrow hscDiv right`, `drag hscDiv
// 9900`, `key scvDel Home`, `escape txtFM`, `leave txtDiv`), or one the browser adds or
// writes its own way:
//   tune [ratio]         Tune to…'s OK; what was typed on the next line
//   enter CONTROL        Enter on the focused control; the box's typed text on the next line
//   pressed KEY CONTROL  Enter or Escape on the focused control (Form1 for none), before it
//                        handles the key; what a box holds on the next line
//   left BOX TO          the focus left a box for another control, a menu or elsewhere
//   wheel BAR DELTA STEPS  the wheel over a bar: eighths of a degree, arrow steps a notch
//   closed               the dialog the bench asked for was closed
//   sweep                Sweep…'s Start; the five boxes' texts on the next five lines
//   stop                 Sweep…'s Stop, or Escape in it
//   take                 this page takes control from the page that holds it
// Anything else is refused with a line that says why; nothing is sent for it.

#include <stdexcept>
#include <string>
#include <string_view>

#include "form1_model.hpp"
#include "operator_script.hpp"
#include "sweeping.hpp"

namespace web {

enum class PageVerb { Act, Closed, Sweep, Stop, Take, Press, Left, Wheel };

struct Notification {
    PageVerb verb = PageVerb::Act;
    window::Action action;     // Act: the operator's action (what was typed in action.text)
    window::SweepTexts sweep;  // Sweep: the boxes
    window::Key key = window::Key::Enter;                     // Press, with action.control and text
    window::FocusTo to = window::FocusTo::AnotherControl;     // Left, with action.control
    int delta = 0;                                            // Wheel, with action.control
    int stepsPerNotch = 0;
};

// The most a wheel notification may turn at once, and the most arrow steps a notch.
inline constexpr saa1057::Range kWheelDeltas{-100 * window::kWheelNotch, 100 * window::kWheelNotch};
inline constexpr saa1057::Range kStepsPerNotch{window::kPagePerNotch, 100};

class NotificationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most a notification may hold: a few short lines.
inline constexpr std::size_t kNotificationLimit = 1024;

Notification readNotification(std::string_view body);

}  // namespace web
