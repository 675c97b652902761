#include "keys.hpp"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "description.hpp"
#include "frequency.hpp"
#include "spoken.hpp"

namespace window {
namespace {

// "the ratio by 10, 0.1 MHz on the 10 kHz grid and 0.125 MHz on 12.5 kHz; the bus speed by 1": a
// step of each slider. A ratio step is another frequency on each grid, and either may be in force.
std::string steps(std::int32_t Bar::*step) {
    const std::int32_t ratio = describe(Control::hscDiv).traits.bar.value().*step;
    const std::int32_t speed = describe(Control::scvDel).traits.bar.value().*step;
    const saa1057::Grid& first = saa1057::kGrids.front();
    const saa1057::Grid& second = saa1057::kGrids.back();
    return "the ratio by " + std::to_string(ratio) + ", " + saa1057::mhzText(ratio, first) + " MHz on the " +
           saa1057::stepName(first) + " grid and " + saa1057::mhzText(ratio, second) + " MHz on " +
           saa1057::stepName(second) + "; the bus speed by " + std::to_string(speed);
}

// roff's own characters: a minus for a hyphen, a typewriter quote, the ellipsis by name.
std::string roffText(std::string_view text) {
    std::string roff;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i).starts_with("\u2026")) {
            roff += "\\[u2026]";
            i += std::string_view("\u2026").size() - 1;
        } else if (text[i] == '-') {
            roff += "\\-";
        } else if (text[i] == '\'') {
            roff += "\\(aq";
        } else {
            roff += text[i];
        }
    }
    return roff;
}

// "Alt+S Start, Alt+T Stop": each caption's Alt letter, each named by its first word (a box's
// caption without its unit).
std::string altLetters(std::initializer_list<std::string_view> captions) {
    std::string text;
    for (const std::string_view caption : captions) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(mnemonicLetter(caption))));
        text += (text.empty() ? "Alt+" : ", Alt+") + std::string(1, letter) + " " +
                std::string(caption.substr(0, caption.find(" (")));
    }
    return text;
}

}  // namespace

const CommandKey& commandKey(Command command) {
    return *std::find_if(kCommandKeys.begin(), kCommandKeys.end(),
                         [command](const CommandKey& key) { return key.command == command; });
}

std::string keyText(Command command) {
    return std::string("Ctrl+") + commandKey(command).letter;
}

std::vector<KeyHelp> keyboardHelp() {
    const std::string tune(commandKey(Command::Tune).caption);
    const std::string sweep(commandKey(Command::Sweep).caption);
    return {
        {{"Tab", "Shift+Tab"}, "Moves the focus from control to control, in the window's order."},
        {{"Space"}, "Presses the focused button or toggle."},
        {{"Enter"},
         "On a button or toggle: presses it. In the frequency or the ratio box: tunes to what was typed there, by "
         "the rules and messages of " + tune + " (a refused number is told in a dialog and stays in the box to be "
         "mended)."},
        {{"Escape"},
         "In the frequency or the ratio box: shows again what was sent, as leaving the box without Enter does. "
         "While a sweep runs: stops it, after the frame on the wire, whatever has the focus."},
        {{"Left", "Right", "Up", "Down"},
         "On a slider: one step the way the arrow points (" + steps(&Bar::arrowStep) + ")."},
        {{"Page Up", "Page Down"},
         "On a slider: a page, Page Up towards the lowest value (" + steps(&Bar::pageStep) + ")."},
        {{"Home", "End"}, "On a slider: its lowest or highest value."},
        {{"Shift", "Ctrl"},
         "Held with a slider's key or the wheel, change nothing: each key moves the slider as it does alone "
         "(Page Up and Page Down a page, the arrows a step)."},
        {{"Mouse wheel"},
         "Over a slider: as many arrow steps a notch as the desktop's mouse setting says (three unless "
         "changed), towards the lowest value when turned away from you."},
        {{keyText(Command::Tune)},
         tune + ": tunes to a typed frequency in MHz (the locale's decimal separator or a point) or a ratio N, "
                "by the rules and messages of saa1057-send --mhz and --ratio; OK sends the one frame."},
        {{keyText(Command::Sweep)},
         sweep + ": steps word A through a band, with a dwell on each frequency; Stop or Escape ends it."},
        {{"Alt"},
         "Held with a caption's underlined letter: in the window, presses that button (" +
             altLetters({describe(Control::cmdREFH).caption, describe(Control::cmdSLA).caption,
                         describe(Control::cmdBRM).caption, describe(Control::cmdSend).caption}) +
             "); in " + tune + " and " + sweep + ", chooses that unit, presses that button or moves the focus to "
             "that box (in " + tune + " " +
             altLetters({kTuneUnitCaption[0], kTuneUnitCaption[1]}) + "; in " + sweep + " the buttons " +
             altLetters({kSweepStart, kSweepStop, kSweepClose}) + " and the boxes " +
             altLetters({kSweepBoxCaption[0], kSweepBoxCaption[1], kSweepBoxCaption[2], kSweepBoxCaption[3],
                         kSweepBoxCaption[4]}) +
             ")."},
        {{keyText(Command::ShowMonitor)},
         "With --simulate: shows the bus monitor again once it was closed."},
        {{"Context menu"},
         "The frequency and the ratio boxes offer \"" + tune + "\" in their context menu (the right mouse button "
         "or the Menu key), the frequency box \"" + sweep + "\" too, with their keys."},
    };
}

std::string keyboardRoff() {
    std::string roff;
    for (const KeyHelp& help : keyboardHelp()) {
        std::string names;
        for (const std::string& key : help.keys) {
            names += (names.empty() ? "" : ", ") + key;
        }
        roff += ".TP\n.B " + roffText(names) + "\n" + roffText(help.does) + "\n";
    }
    return roff;
}

}  // namespace window
