#pragma once
// The window's keys, written once: the commands held with Ctrl (the faces' shortcuts and
// accelerators, and the menus that show them), and what every key does, in the words of the
// man page's KEYBOARD section, with the sliders' steps read from the description.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "sweeping.hpp"
#include "tune.hpp"

namespace window {

enum class Command { Tune, Sweep, ShowMonitor };

struct CommandKey {
    Command command;
    char letter;               // held with Ctrl
    std::string_view caption;  // as a menu offers it
};

inline constexpr std::array kCommandKeys{
    CommandKey{Command::Tune, 'G', kTuneCommand},
    CommandKey{Command::Sweep, 'R', kSweepCommand},
    CommandKey{Command::ShowMonitor, 'M', "Bus monitor"},  // the Linux window on the virtual chip
};

const CommandKey& commandKey(Command command);
// As menus show it and Qt's portable key sequences read it: "Ctrl+G".
std::string keyText(Command command);

// The keys one entry of the keyboard's help is about, and what they do.
struct KeyHelp {
    std::vector<std::string> keys;
    std::string does;
};
// Every key of the window, in the order a reader meets them.
std::vector<KeyHelp> keyboardHelp();

// The man page's KEYBOARD section, in roff, from keyboardHelp().
std::string keyboardRoff();

}  // namespace window
