// The window's keys: the commands' keys as every face and menu shows them, and the KEYBOARD
// section of the man page, written out; the README names every key the section tells of.
#include "keys.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace window {
namespace {

TEST(Keys, EachCommandIsCtrlAndItsLetterUnderItsMenuCaption) {
    EXPECT_EQ(keyText(Command::Tune), "Ctrl+G");
    EXPECT_EQ(keyText(Command::Sweep), "Ctrl+R");
    EXPECT_EQ(keyText(Command::ShowMonitor), "Ctrl+M");
    EXPECT_EQ(commandKey(Command::Tune).caption, "Tune to\u2026");
    EXPECT_EQ(commandKey(Command::Sweep).caption, "Sweep\u2026");
    EXPECT_EQ(commandKey(Command::ShowMonitor).caption, "Bus monitor");
}

TEST(Keys, TheManPagesKeyboardSectionInRoff) {
    const std::string roff = keyboardRoff();
    for (const std::string_view entry : {
             ".TP\n.B Tab, Shift+Tab\nMoves the focus from control to control, in the window\\(aqs order.\n",
             ".TP\n.B Enter\nOn a button or toggle: presses it. In the frequency or the ratio box: tunes to what was "
             "typed there, by the rules and messages of Tune to\\[u2026] (a refused number is told in a dialog and "
             "stays in the box to be mended).\n",
             ".TP\n.B Escape\nIn the frequency or the ratio box: shows again what was sent, as leaving the box "
             "without Enter does. While a sweep runs: stops it, after the frame on the wire, whatever has the "
             "focus.\n",
             ".TP\n.B Left, Right, Up, Down\nOn a slider: one step the way the arrow points (the ratio by 10, 0.1 MHz "
             "on the 10 kHz grid and 0.125 MHz on 12.5 kHz; the bus speed by 1).\n",
             ".TP\n.B Page Up, Page Down\nOn a slider: a page, Page Up towards the lowest value (the ratio by 100, 1 MHz "
             "on the 10 kHz grid and 1.25 MHz on 12.5 kHz; the bus speed by 40).\n",
             ".TP\n.B Shift, Ctrl\nHeld with a slider\\(aqs key or the wheel, change nothing: each key moves the "
             "slider as it does alone (Page Up and Page Down a page, the arrows a step).\n",
             ".TP\n.B Ctrl+G\nTune to\\[u2026]: tunes to a typed frequency in MHz (the locale\\(aqs decimal "
             "separator or a point) or a ratio N, by the rules and messages of saa1057\\-send \\-\\-mhz and "
             "\\-\\-ratio; OK sends the one frame.\n",
             ".TP\n.B Ctrl+R\nSweep\\[u2026]: steps word A through a band, with a dwell on each frequency; Stop or "
             "Escape ends it.\n",
             ".TP\n.B Ctrl+M\nWith \\-\\-simulate: shows the bus monitor again once it was closed.\n",
             ".TP\n.B Alt\nHeld with a caption\\(aqs underlined letter: in the window, presses that button "
             "(Alt+R REFH, Alt+L SLA, Alt+M BRM, Alt+S Send Word \\(aqB\\(aq); in Tune to\\[u2026] and "
             "Sweep\\[u2026], chooses that unit, presses that button or moves the focus to that box (in Tune to\\[u2026] Alt+M MHz, "
             "Alt+R Ratio N; in Sweep\\[u2026] the buttons Alt+S Start, Alt+T Stop, Alt+C Close and the boxes "
             "Alt+A Start, Alt+O Stop, Alt+E Step, Alt+D Dwell, Alt+R Repeat).\n",
         }) {
        EXPECT_NE(roff.find(entry), std::string::npos) << entry;
    }
    EXPECT_EQ(std::count(roff.begin(), roff.end(), '\n'), 3 * 14);
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

TEST(Keys, TheReadmeNamesEveryKey) {
    std::ifstream file(SAA1057_SOURCE_DIR "/README.md");
    ASSERT_TRUE(file);
    std::stringstream whole;
    whole << file.rdbuf();
    const std::string readme = lowered(whole.str());
    for (const KeyHelp& help : keyboardHelp()) {
        for (const std::string& key : help.keys) {
            EXPECT_NE(readme.find(lowered(key)), std::string::npos) << key;
        }
    }
}

}  // namespace
}  // namespace window
