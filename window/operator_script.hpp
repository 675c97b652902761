#pragma once
// A session of operator actions as plain text, run through any face, and the transcript every
// face prints of it: the port writes each action made and what the window shows after it. Two
// faces that behave alike print the same transcript, byte for byte. A runner gives the window
// kScriptFooter as its footer, a locale whose decimal separator is the point, and closes each
// dialog as soon as it is up.
//
// One action a line; '#' starts a comment; blank lines are skipped:
//   click cmdREFH            a push button (cmdREFH, cmdSLA, cmdBRM, cmdSend)
//   send                     the same as click cmdSend
//   select lstCurrent 4      a list's item by position; -1 clears the selection
//   arrow hscDiv right       one click on an arrow: left/right (hscDiv), up/down (scvDel)
//   page scvDel down         one click in the trough beside the thumb, the same directions
//   drag hscDiv 9900         the thumb dragged to a value and released
//   key hscDiv PageDown      a key on a focused scroll bar: Left Right Up Down PageUp PageDown Home End
//   tune 98.2                Ctrl+G, the text typed in MHz, OK
//   tune ratio 9820          the same with "Ratio N" chosen
//   type txtFM 98.2          the box's text selected and typed over (which sends nothing; the
//                            word boxes take no typing)
//   enter txtFM              Enter on the focused control: a box that tunes, or a push button
//   escape txtFM             Escape in the focused box
//   leave txtFM              the tab key out of the focused box
//   port fails               every write fails from here on, with kScriptPortFailure
//   port works               and works again

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "description.hpp"
#include "port.hpp"
#include "tune.hpp"

namespace window {

enum class Verb { Click, Select, Arrow, Page, Drag, Key, Tune, Type, Enter, Escape, Leave, PortFails, PortWorks };

// Towards the minimum (left, up) or the maximum (right, down) of a bar.
enum class Direction { Left, Right, Up, Down };

struct Action {
    Verb verb = Verb::Click;
    Control control = Control::Form1;       // all but tune and port
    std::int32_t number = 0;                // select: the position; drag: the value
    Direction direction = Direction::Left;  // arrow, page
    BarKey key = BarKey::Left;              // key
    TuneUnit unit = TuneUnit::MHz;          // tune
    std::string text;                       // tune, type: what is typed
    std::string line;                       // the script's line, as written
};

// A line that is no action: "line 3: ..." and what the line may be.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<Action> readScript(std::string_view script);

// What the footer of a window under a script says while it sends.
inline constexpr std::string_view kScriptFooter = "Port: operator script";

// What a port that fails on the script's demand says.
inline constexpr std::string_view kScriptPortFailure =
    "LPT1: the write failed: No answer. Check the cable and the printer port's power.";

// The port a face's script runner drives: passes each write to `inner` and keeps it, or fails
// while the script says so.
class ScriptedPort : public saa1057::PortAccess {
public:
    explicit ScriptedPort(saa1057::PortAccess& inner) : inner_(inner) {}
    void Out32(std::int16_t registerAddress, std::int16_t value) override;
    void frameBegins() override { inner_.frameBegins(); }
    void frameEnds() noexcept override { inner_.frameEnds(); }
    std::string describe() const override { return inner_.describe(); }

    void setFailing(bool failing) { failing_ = failing; }
    // The writes since the last call, as (register, value).
    std::vector<std::pair<std::int16_t, std::int16_t>> takeWrites() { return std::exchange(writes_, {}); }

private:
    saa1057::PortAccess& inner_;
    bool failing_ = false;
    std::vector<std::pair<std::int16_t, std::int16_t>> writes_;
};

// What a face shows, read back from its controls: a box's, label's, button's or frame's text,
// the window's caption, a bar's value and a list's selected position (-1 for none) in decimal.
using Shown = std::array<std::string, kControlCount>;

// What happened during one action, as the face's runner saw it.
struct Step {
    std::vector<std::pair<std::int16_t, std::int16_t>> writes;
    Shown shown;
    std::vector<std::string> dialogs;  // the message of each dialog that opened (and was closed)
    std::string refused;               // tune: the line the dialog showed when it refused, else ""
};

// The transcript, a step at a time. The first step is the start: everything shown is printed;
// after that only what changed.
class Transcript {
public:
    // "> LINE", then "write REGISTER VALUE" for each write, "dialog: MESSAGE", "refused: LINE",
    // and "NAME: TEXT" ("NAME:" for none) for each control whose shown text changed (all of
    // them at the start).
    std::string start(const Step& step);
    std::string after(const Action& action, const Step& step);

private:
    std::string print(std::string_view line, const Step& step, bool everything);
    Shown shown_;
};

}  // namespace window
