#include "spoken.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "bus.hpp"
#include "frequency.hpp"
#include "keys.hpp"
#include "word_b.hpp"
#include "words.hpp"

namespace window {
namespace {

using saa1057::Setting;

std::string quotedChoices(Setting setting, const char* separator) {
    std::string choices;
    for (const saa1057::WordBChoice& choice : saa1057::fieldOf(setting).choices) {
        choices += (choices.empty() ? "\"" : separator + std::string("\"")) + std::string(choice.text) + '"';
    }
    return choices;
}

std::string labelOf(Setting setting) {
    return std::string(saa1057::fieldOf(setting).label);
}

Spoken toggle(Control control, Setting setting) {
    return {control, labelOf(setting) + " toggle",
            "Switches word B between " + quotedChoices(setting, " and ") +
                "; the label beside it shows which holds. Sends nothing."};
}

Spoken list(Control control, Setting setting) {
    return {control, labelOf(setting),
            "One of " + quotedChoices(setting, ", ") + " for word B; the arrow keys walk them. Sends nothing."};
}

// Microseconds as a general number with a point whatever the locale: "5.5", "110".
std::string microseconds(std::int32_t iDelay) {
    char shown[32];
    const double value = std::chrono::duration<double, std::micro>(saa1057::nominalDelay(iDelay)).count();
    return {shown, std::to_chars(shown, shown + sizeof shown, value, std::chars_format::general).ptr};
}

}  // namespace

std::vector<Spoken> spokenTexts() {
    const Bar& ratioSteps = *describe(Control::hscDiv).traits.bar;
    const saa1057::Range ratio = ratioSteps.range;
    const saa1057::Range speed = saa1057::kBusSpeedRange;
    const std::string showsOnly = " Takes no typing.";
    const auto enterTunes = [](const std::string& what) {
        return " Enter tunes to a " + what + " typed here; Escape puts back the one sent. " + keyText(Command::Tune) +
               " tunes to a typed " + what + ".";
    };
    return {
        {Control::txtFM, "Frequency in MHz",
         "The frequency the chip tunes to: the ratio last set in steps of " + saa1057::stepName(saa1057::kStartGrid) +
             ", or of " + saa1057::stepName(saa1057::kGrids.back()) + " once word B with the " +
             saa1057::referenceName(saa1057::kGrids.back()) + " reference was sent." + enterTunes("frequency")},
        {Control::txtA, "Word A", "Display of the word A last composed, from the ratio." + showsOnly},
        {Control::txtDiv, "Ratio N",
         "The division ratio N last set, in decimal." + enterTunes("ratio")},
        {Control::hscDiv, "Division ratio N",
         "From " + std::to_string(ratio.lowest) + " to " + std::to_string(ratio.highest) +
             ", arrow step " + std::to_string(ratioSteps.arrowStep) + ", page step " + std::to_string(ratioSteps.pageStep) +
             ". Each change sends word A at once."},
        toggle(Control::cmdREFH, Setting::REFH),
        list(Control::lstCurrent, Setting::Current),
        toggle(Control::cmdSLA, Setting::SLA),
        list(Control::lstPhase, Setting::Phase),
        toggle(Control::cmdBRM, Setting::BRM),
        list(Control::lstTest, Setting::Test),
        {Control::txtB, "Word B",
         "Display of the word B last composed, from the settings above." + showsOnly +
             " Send Word 'B' sends the word composed from the settings."},
        {Control::cmdSend, "Send Word 'B'", "Sends word B, composed from the settings, to the chip."},
        {Control::scvDel,
         "Bus speed, " + std::to_string(speed.lowest) + " fastest to " + std::to_string(speed.highest) + " slowest",
         "Each line level is held " + microseconds(speed.lowest) + " \u00b5s at " + std::to_string(speed.lowest) +
             " to " + microseconds(speed.highest) + " \u00b5s at " + std::to_string(speed.highest) +
             ", from the next frame on. Sends nothing."},
    };
}

bool explainedByToolTip(Control control) {
    return std::find(std::begin(kExplainedByToolTip), std::end(kExplainedByToolTip), control) !=
           std::end(kExplainedByToolTip);
}

char mnemonicLetter(std::string_view caption) {
    const auto found = std::find_if(std::begin(kMnemonics), std::end(kMnemonics),
                                    [caption](const Mnemonic& m) { return m.caption == caption; });
    return found == std::end(kMnemonics) ? '\0' : found->letter;
}

std::string drawnWithMnemonic(std::string_view caption) {
    const char letter = mnemonicLetter(caption);
    const std::size_t at = letter == '\0' ? std::string_view::npos : caption.find(letter);
    std::string drawn;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (i == at) {
            drawn += '&';
        }
        drawn += caption[i] == '&' ? std::string("&&") : std::string(1, caption[i]);
    }
    return drawn;
}

}  // namespace window
