// What a screen reader is given for each control, written out in full.
#include "spoken.hpp"

#include <gtest/gtest.h>

#include <cctype>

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

// The Alt letters as a face that marks them in its text draws them; the caption itself unchanged.
TEST(Mnemonics, MarkTheButtonsLetterAndNothingElse) {
    const std::pair<const char*, const char*> cases[] = {
        {"REFH", "&REFH"}, {"SLA", "S&LA"},   {"BRM", "BR&M"},    {"Send Word 'B'", "&Send Word 'B'"},
        {"Start", "&Start"}, {"Stop", "S&top"}, {"Close", "&Close"}, {"Div (N)", "Div (N)"},
        {"A & B", "A && B"},
        {"MHz", "&MHz"}, {"Ratio N", "&Ratio N"}, {"Start (MHz)", "St&art (MHz)"}, {"Stop (MHz)", "St&op (MHz)"},
        {"Step (MHz)", "St&ep (MHz)"}, {"Dwell (50ms, 2s)", "&Dwell (50ms, 2s)"},
        {"Repeat (passes, or forever)", "&Repeat (passes, or forever)"},
    };
    for (const auto& [caption, drawn] : cases) {
        EXPECT_EQ(drawnWithMnemonic(caption), drawn) << caption;
    }
}

// Alt and a letter reaches one control: within each window every caption that has a letter has
// its own, whatever its case.
TEST(Mnemonics, EachLetterOnceWithinEachWindow) {
    const std::vector<std::vector<std::string_view>> windows = {
        {"REFH", "SLA", "BRM", "Send Word 'B'"},
        {"MHz", "Ratio N"},
        {"Start (MHz)", "Stop (MHz)", "Step (MHz)", "Dwell (50ms, 2s)", "Repeat (passes, or forever)", "Start", "Stop",
         "Close"},
    };
    for (const auto& captions : windows) {
        std::string letters;
        for (const std::string_view caption : captions) {
            const std::string drawn = drawnWithMnemonic(caption);
            const std::size_t at = drawn.find('&');
            ASSERT_NE(at, std::string::npos) << caption << " has no letter";
            const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(drawn[at + 1])));
            EXPECT_EQ(letters.find(letter), std::string::npos) << caption << " repeats '" << letter << "'";
            letters += letter;
        }
    }
}

}  // namespace
}  // namespace window
