/*
 * Turns the text a page posts into one Notification, or throws NotificationError with a line that
 * can be shown to the operator. readNotification() first checks size, characters and line count,
 * then takes one of two ways. A first word found in kPageForms goes to readPageForm(), which picks
 * the words apart itself; any other line goes through the window's script reader and must yield
 * one action that a page may send. The line count is settled before either way starts, and later
 * code indexes the lines on the strength of it.
 */
#include "notification.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace web {
namespace {

// The parts of `text` between each `mark`.
std::vector<std::string_view> split(std::string_view text, char mark) {
    // There is at least one part, even for empty text, so front() of the result is valid. Marks
    // side by side give empty parts: "a  b" split at spaces is "a", "", "b". The parts are views
    // into `text` and must not outlive it.
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t end = text.find(mark);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(end + 1);
    }
}

// With no space in the line, find() gives npos and the whole line is the word.
std::string_view firstWord(std::string_view line) {
    return line.substr(0, line.find(' '));
}

// The shape of one form, checked before anything is read from it: "pressed Enter cmdREFH" has 2
// words after the verb and needs 1 further line.
struct PageForm {
    std::string_view word;
    PageVerb verb;
    std::size_t words;  // on the first line, after the verb
    std::size_t lines;  // the lines after the first
    std::string_view usage;
};
// readPageForm() indexes words and lines by these counts, so a count changed here needs its case
// there changed too.
constexpr std::array kPageForms{
    PageForm{"closed", PageVerb::Closed, 0, 0, "closed"},
    PageForm{"sweep", PageVerb::Sweep, 0, 5, "sweep"},
    PageForm{"stop", PageVerb::Stop, 0, 0, "stop"},
    PageForm{"take", PageVerb::Take, 0, 0, "take"},
    PageForm{"pressed", PageVerb::Press, 2, 1, "pressed Enter|Escape CONTROL"},
    PageForm{"left", PageVerb::Left, 2, 0, "left BOX control|menu|elsewhere"},
    PageForm{"wheel", PageVerb::Wheel, 3, 0, "wheel BAR DELTA STEPS"},
};

constexpr std::array<std::pair<std::string_view, window::Key>, 2> kKeys{
    {{"Enter", window::Key::Enter}, {"Escape", window::Key::Escape}}};
constexpr std::array<std::pair<std::string_view, window::FocusTo>, 3> kFocusTo{
    {{"control", window::FocusTo::AnotherControl}, {"menu", window::FocusTo::Menu},
     {"elsewhere", window::FocusTo::Elsewhere}}};

// The script's verbs a page may send: what the operator does with the window's controls.
bool pageMaySend(window::Verb verb) {
    // Names what is kept back, so a verb added to the scripts is open to pages unless it is added
    // here.
    return verb != window::Verb::Type && verb != window::Verb::PortFails && verb != window::Verb::PortWorks;
}

// [[noreturn]] lets callers go on as if the check had passed, and lets lookUp() end without a
// value.
[[noreturn]] void refuse(const std::string& why) {
    throw NotificationError("Refused: " + why + "; nothing was sent.");
}

template <typename T, std::size_t N>
T lookUp(const std::array<std::pair<std::string_view, T>, N>& table, std::string_view word, const PageForm& form) {
    for (const auto& [name, value] : table) {
        if (name == word) {
            return value;
        }
    }
    refuse("no \"" + std::string(word.substr(0, 20)) + "\" in " + std::string(form.word) + "; write it as: " +
           std::string(form.usage));
}

// An unknown name and a control that `takes` turns down get the same refusal. The name is cut to
// 20 characters, so that a long one cannot swell the message.
window::Control controlOf(std::string_view name, const PageForm& form, auto takes) {
    const std::optional<window::Control> control = window::controlNamed(name);
    if (!control || !takes(window::describe(*control))) {
        refuse("\"" + std::string(name.substr(0, 20)) + "\" is no control that takes " + std::string(form.word) +
               "; write it as: " + std::string(form.usage));
    }
    return *control;
}

std::int32_t numberOf(std::string_view word, std::string_view what, saa1057::Range range) {
    std::int32_t number = 0;
    if (!saa1057::readWholeNumber(word, number) || !range.holds(number)) {
        refuse(saa1057::wholeNumberRule(what, range));
    }
    return number;
}

// The forms a page writes its own way: the words after the verb, and what follows.
void readPageForm(const PageForm& form, const std::vector<std::string_view>& lines, Notification& notification) {
    // The verb counts as a word here: "wheel hscDiv 120 3" splits into 4, which is form.words (3)
    // plus 1. A doubled space adds an empty word and is refused.
    const std::vector<std::string_view> words = split(lines.front(), ' ');
    if (words.size() != form.words + 1) {
        refuse("write it as: " + std::string(form.usage));
    }
    notification.verb = form.verb;
    switch (form.verb) {
        case PageVerb::Sweep:
            // Copies as many texts as the form has lines, 5, so notification.sweep must have room
            // for that many.
            std::copy(lines.begin() + 1, lines.end(), notification.sweep.begin());
            break;
        case PageVerb::Press:
            notification.key = lookUp(kKeys, words[1], form);
            // Any control the window knows will do here, so the test lets each one through.
            notification.action.control = controlOf(words[2], form, [](const auto&) { return true; });
            notification.action.text = lines[1];
            break;
        case PageVerb::Left:
            notification.action.control = controlOf(
                words[1], form, [](const window::ControlDescription& d) { return d.kind == window::Kind::TextBox; });
            notification.to = lookUp(kFocusTo, words[2], form);
            break;
        case PageVerb::Wheel:
            notification.action.control =
                controlOf(words[1], form, [](const window::ControlDescription& d) { return d.traits.bar.has_value(); });
            notification.delta = numberOf(words[2], "the wheel's delta", kWheelDeltas);
            notification.stepsPerNotch = numberOf(words[3], "the steps a notch", kStepsPerNotch);
            break;
        case PageVerb::Act:
        case PageVerb::Closed:
        case PageVerb::Stop:
        case PageVerb::Take:
            break;
    }
}

}  // namespace

// The views made here point into `body`, which must stay alive during the call.
Notification readNotification(std::string_view body) {
    if (body.size() > kNotificationLimit) {
        refuse("a notification of more than " + std::to_string(kNotificationLimit) + " bytes");
    }
    // Line feeds pass because they part the lines; a carriage return or tab does not. The cast
    // keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative and so as below 0x20.
    if (std::any_of(body.begin(), body.end(),
                    [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f; })) {
        refuse("a control character in the notification");
    }
    const std::vector<std::string_view> lines = split(body, '\n');
    Notification notification;
    const auto* form = std::find_if(kPageForms.begin(), kPageForms.end(),
                                    [&](const PageForm& f) { return f.word == firstWord(lines.front()); });
    // What was typed comes on a line of its own, read as typed (a '#' in it is no comment).
    const bool typed = firstWord(lines.front()) == "enter" || firstWord(lines.front()) == "tune";
    const std::size_t more = form != kPageForms.end() ? form->lines : typed ? 1 : 0;
    // A line feed at the end counts as one more, empty line: "stop\n" is refused as having 1 more
    // line where it takes 0.
    if (lines.size() != more + 1) {
        refuse("\"" + std::string(firstWord(lines.front()).substr(0, 20)) + "\" takes " + std::to_string(more) +
               " more lines, not " + std::to_string(lines.size() - 1));
    }
    if (form != kPageForms.end()) {
        readPageForm(*form, lines, notification);
        return notification;
    }
    // The script reader would take the rest of the line for a comment, and the page would not
    // learn that it was ignored.
    if (lines.front().find('#') != std::string_view::npos) {
        refuse("a '#' in the action");
    }
    std::vector<window::Action> actions;
    try {
        actions = window::readScript(lines.front());
    } catch (const window::ScriptError& error) {
        // The script is a single line here, so its number tells the page nothing. The 8 characters
        // are cut unseen: the message must begin with that prefix, and substr() throws when it is
        // shorter.
        refuse(std::string(error.what()).substr(std::string_view("line 1: ").size()));
    }
    if (actions.size() != 1 || !pageMaySend(actions.front().verb)) {
        refuse("no action a page may send");
    }
    notification.action = std::move(actions.front());
    // Put in after the script was read, so that the typed text is never parsed as part of it.
    if (typed) {
        notification.action.text = lines[1];
    }
    return notification;
}

}  // namespace web
