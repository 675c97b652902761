#include "accessibility.hpp"

#include <QString>
#include <QWidget>
#include <vector>

#include "bus.hpp"
#include "frequency.hpp"
#include "word_b.hpp"
#include "words.hpp"

namespace panel {
namespace {

using saa1057::Setting;

struct Spoken {
    const char* control;
    QString name;
    QString description;
};

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

QString quotedChoices(Setting setting, const char* separator) {
    QStringList choices;
    for (const saa1057::WordBChoice& choice : saa1057::fieldOf(setting).choices) {
        choices << '"' + text(choice.text) + '"';
    }
    return choices.join(separator);
}

Spoken toggle(const char* control, Setting setting) {
    return {control, text(saa1057::fieldOf(setting).label) + " toggle",
            "Switches word B between " + quotedChoices(setting, " and ") +
                "; the label beside it shows which holds. Sends nothing."};
}

Spoken list(const char* control, Setting setting) {
    return {control, text(saa1057::fieldOf(setting).label),
            "One of " + quotedChoices(setting, ", ") + " for word B; the arrow keys walk them. Sends nothing."};
}

QString microseconds(std::int32_t iDelay) {
    return QString::number(std::chrono::duration<double, std::micro>(saa1057::nominalDelay(iDelay)).count());
}

std::vector<Spoken> spokenTexts() {
    const saa1057::Range ratio = saa1057::kRatioRange;
    const saa1057::Range speed = saa1057::kBusSpeedRange;
    const QString typedNotSent = " Text typed here is not sent.";
    return {
        {"txtFM", "Frequency in MHz",
         "The frequency of the ratio last set, " + QString::fromStdString(saa1057::mhzText(ratio.lowest)) +
             " to " + QString::fromStdString(saa1057::mhzText(ratio.highest)) + " MHz." + typedNotSent +
             " Ctrl+G tunes to a typed frequency."},
        {"txtA", "Word A", "Display of the word A last composed, from the ratio." + typedNotSent},
        {"txtDiv", "Ratio N", "The division ratio N last set, in decimal." + typedNotSent +
                                  " Ctrl+G tunes to a typed ratio."},
        {"hscDiv", "Division ratio N",
         QString("From %1 to %2, arrow step 10, page step 100. Each change sends word A at once.")
             .arg(ratio.lowest)
             .arg(ratio.highest)},
        toggle("cmdREFH", Setting::REFH),
        list("lstCurrent", Setting::Current),
        toggle("cmdSLA", Setting::SLA),
        list("lstPhase", Setting::Phase),
        toggle("cmdBRM", Setting::BRM),
        list("lstTest", Setting::Test),
        {"txtB", "Word B",
         "Display of the word B last composed, from the settings above." + typedNotSent +
             " Send Word 'B' sends the word composed from the settings."},
        {"cmdSend", "Send Word 'B'", "Sends word B, composed from the settings, to the chip."},
        {"scvDel", QString("Bus speed, %1 fastest to %2 slowest").arg(speed.lowest).arg(speed.highest),
         "Each line level is held " + microseconds(speed.lowest) + " µs at " + QString::number(speed.lowest) +
             " to " + microseconds(speed.highest) + " µs at " + QString::number(speed.highest) +
             ", from the next frame on. Sends nothing."},
    };
}

}  // namespace

void describeControls(QWidget* window) {
    for (const Spoken& spoken : spokenTexts()) {
        auto* control = window->findChild<QWidget*>(spoken.control);
        control->setAccessibleName(spoken.name);
        control->setAccessibleDescription(spoken.description);
    }
}

}  // namespace panel
