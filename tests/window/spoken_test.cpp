// What a screen reader is given for each control, written out in full.
#include "spoken.hpp"

#include <gtest/gtest.h>

namespace window {
namespace {

TEST(Spoken, NamesAndDescriptionsForEveryControlThatTakesInput) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Frequency in MHz",
         "The frequency the chip tunes to: the ratio last set in steps of 10 kHz, or of 12.5 kHz once word B "
         "with the 1.25 kHz reference was sent. Enter tunes to a frequency typed here; "
         "Escape puts back the one sent. Ctrl+G tunes to a typed frequency."},
        {"Word A", "Display of the word A last composed, from the ratio. Takes no typing."},
        {"Ratio N",
         "The division ratio N last set, in decimal. Enter tunes to a ratio typed here; Escape puts back "
         "the one sent. Ctrl+G tunes to a typed ratio."},
        {"Division ratio N", "From 7370 to 13070, arrow step 10, page step 100. Each change sends word A at once."},
        {"REFH toggle",
         "Switches word B between \"1 Khz Reference frequency\" and \"1.25 Khz Reference frequency\"; "
         "the label beside it shows which holds. Sends nothing."},
        {"Current (mA)",
         "One of \"0.023\", \"0.07\", \"0.23\", \"0.7\", \"2.3\" for word B; the arrow keys walk them. Sends "
         "nothing."},
        {"SLA toggle",
         "Switches word B between \"Load mode - asynchronous\" and \"Load mode - synchronous\"; "
         "the label beside it shows which holds. Sends nothing."},
        {"Phase detector mode",
         "One of \"Automatic off\", \"On\", \"Off\" for word B; the arrow keys walk them. Sends nothing."},
        {"BRM toggle",
         "Switches word B between \"Current always on\" and \"Current switched\"; "
         "the label beside it shows which holds. Sends nothing."},
        {"Test pin",
         "One of \"1\", \"Reference frequency\", \"Output  programmable counter\", \"Output in-lock counter\" "
         "for word B; the arrow keys walk them. Sends nothing."},
        {"Word B",
         "Display of the word B last composed, from the settings above. Takes no typing. "
         "Send Word 'B' sends the word composed from the settings."},
        {"Send Word 'B'", "Sends word B, composed from the settings, to the chip."},
        {"Bus speed, 50 fastest to 1000 slowest",
         "Each line level is held 5.5 \u00b5s at 50 to 110 \u00b5s at 1000, from the next frame on. Sends nothing."},
    };
    const std::vector<Spoken> spoken = spokenTexts();
    ASSERT_EQ(spoken.size(), expected.size());
    const char* const controls[] = {"txtFM",    "txtA",   "txtDiv",  "hscDiv", "cmdREFH", "lstCurrent", "cmdSLA",
                                    "lstPhase", "cmdBRM", "lstTest", "txtB",   "cmdSend", "scvDel"};
    for (std::size_t i = 0; i < spoken.size(); ++i) {
        EXPECT_EQ(nameOf(spoken[i].control), controls[i]);
        EXPECT_EQ(spoken[i].name, expected[i].first) << controls[i];
        EXPECT_EQ(spoken[i].description, expected[i].second) << controls[i];
    }
}

}  // namespace
}  // namespace window
