#pragma once
// What a screen reader says for each control: a name and a description. The captions on
// screen stay as they are; these say what the short ones mean.

#include <string>
#include <string_view>
#include <vector>

#include "description.hpp"

namespace window {

struct Spoken {
    Control control;
    std::string name;
    std::string description;  // UTF-8
};

// The controls that have something to say, in the window's order.
std::vector<Spoken> spokenTexts();

// The buttons whose captions are the chip's abbreviations: every face shows what they do, the
// spoken description, as their tooltip too.
inline constexpr Control kExplainedByToolTip[] = {Control::cmdREFH, Control::cmdSLA, Control::cmdBRM};
bool explainedByToolTip(Control control);

// The Alt key's letter of each caption that has one: the window's buttons; Tune to…'s two units;
// the Sweep dialog's buttons and its boxes' captions, whose letter focuses the box after them.
// Unique within each window. The caption's text stays as it is (a screen reader says it so); a
// face that marks mnemonics in the text it draws (Win32's and Qt's "&") makes that text with
// drawnWithMnemonic.
struct Mnemonic {
    std::string_view caption;
    char letter;
};
inline constexpr Mnemonic kMnemonics[] = {
    {"REFH", 'R'}, {"SLA", 'L'},   {"BRM", 'M'},   {"Send Word 'B'", 'S'},
    {"MHz", 'M'},  {"Ratio N", 'R'},
    {"Start", 'S'}, {"Stop", 't'}, {"Close", 'C'}, {"Start (MHz)", 'a'}, {"Stop (MHz)", 'o'}, {"Step (MHz)", 'e'},
    {"Dwell (50ms, 2s)", 'D'}, {"Repeat (passes, or forever)", 'R'},
};
// The Alt letter of `caption`, as its caption has it, or 0 where it has none.
char mnemonicLetter(std::string_view caption);
// `caption` with "&" before its mnemonic's letter and every "&" of its own doubled.
std::string drawnWithMnemonic(std::string_view caption);

}  // namespace window
