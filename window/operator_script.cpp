#include "operator_script.hpp"

#include <algorithm>
#include <array>

#include "words.hpp"

namespace window {
namespace {

constexpr std::string_view kSpaces = " \t\r";

// The parts one after the other (appended, never prepended: GCC 12 warns falsely on that).
template <class... Parts>
std::string joined(const Parts&... parts) {
    std::string out;
    (out.append(std::string_view(parts)), ...);
    return out;
}

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    while (true) {
        const std::size_t start = line.find_first_not_of(kSpaces);
        if (start == std::string_view::npos) {
            return words;
        }
        line.remove_prefix(start);
        const std::size_t end = std::min(line.find_first_of(kSpaces), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
}

// What follows the first `count` words, spaces around it dropped.
std::string restAfter(std::string_view line, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        line.remove_prefix(std::min(line.find_first_not_of(kSpaces), line.size()));
        line.remove_prefix(std::min(line.find_first_of(kSpaces), line.size()));
    }
    const std::size_t first = line.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(line.substr(first, line.find_last_not_of(kSpaces) - first + 1));
}

template <class Value, std::size_t N>
bool lookUp(const std::array<std::pair<std::string_view, Value>, N>& table, std::string_view word, Value& value) {
    const auto* found = std::find_if(table.begin(), table.end(), [word](const auto& row) { return row.first == word; });
    if (found == table.end()) {
        return false;
    }
    value = found->second;
    return true;
}

constexpr std::array<std::pair<std::string_view, Direction>, 4> kDirections{
    {{"left", Direction::Left}, {"right", Direction::Right}, {"up", Direction::Up}, {"down", Direction::Down}}};

constexpr std::array<std::pair<std::string_view, BarKey>, 8> kKeys{{{"Left", BarKey::Left},
                                                                    {"Right", BarKey::Right},
                                                                    {"Up", BarKey::Up},
                                                                    {"Down", BarKey::Down},
                                                                    {"PageUp", BarKey::PageUp},
                                                                    {"PageDown", BarKey::PageDown},
                                                                    {"Home", BarKey::Home},
                                                                    {"End", BarKey::End}}};

// Each verb: its word, how many words follow it, the kind of control it takes (if any), and
// what it looks like, for the error message.
struct Form {
    std::string_view word;
    Verb verb;
    std::size_t arguments;      // words after the verb; the text of tune and type is the rest
    std::array<Kind, 2> kinds;  // the kinds of control it takes; Window for none
    std::string_view usage;
};

constexpr std::array kForms{
    Form{"click", Verb::Click, 1, {Kind::PushButton, Kind::PushButton}, "click BUTTON"},
    Form{"send", Verb::Click, 0, {Kind::Window, Kind::Window}, "send"},
    Form{"select", Verb::Select, 2, {Kind::ListBox, Kind::ListBox}, "select LIST POSITION"},
    Form{"arrow", Verb::Arrow, 2, {Kind::HorizontalScrollBar, Kind::VerticalScrollBar}, "arrow BAR DIRECTION"},
    Form{"page", Verb::Page, 2, {Kind::HorizontalScrollBar, Kind::VerticalScrollBar}, "page BAR DIRECTION"},
    Form{"drag", Verb::Drag, 2, {Kind::HorizontalScrollBar, Kind::VerticalScrollBar}, "drag BAR VALUE"},
    Form{"key", Verb::Key, 2, {Kind::HorizontalScrollBar, Kind::VerticalScrollBar}, "key BAR KEY"},
    Form{"tune", Verb::Tune, 0, {Kind::Window, Kind::Window}, "tune [ratio] TEXT"},
    Form{"type", Verb::Type, 1, {Kind::TextBox, Kind::TextBox}, "type BOX TEXT"},
    Form{"enter", Verb::Enter, 1, {Kind::TextBox, Kind::PushButton}, "enter BOX|BUTTON"},
    Form{"escape", Verb::Escape, 1, {Kind::TextBox, Kind::TextBox}, "escape BOX"},
    Form{"leave", Verb::Leave, 1, {Kind::TextBox, Kind::TextBox}, "leave BOX"},
    Form{"port", Verb::PortFails, 1, {Kind::Window, Kind::Window}, "port fails|works"},
};

class LineReader {
public:
    LineReader(std::size_t number, std::string_view line) : number_(number), line_(line), words_(wordsOf(line)) {}

    Action read() {
        const auto* form =
            std::find_if(kForms.begin(), kForms.end(), [this](const Form& f) { return f.word == words_.front(); });
        if (form == kForms.end()) {
            fail(joined("no action \"", words_.front(),
                        "\"; one of click, send, select, arrow, page, drag, key, tune, type, enter, escape, leave, port"));
        }
        Action action;
        action.verb = form->verb;
        action.line = restAfter(line_, 0);
        const bool takesRest = form->verb == Verb::Tune || form->verb == Verb::Type;
        if (words_.size() - 1 != form->arguments && !(takesRest && words_.size() - 1 >= form->arguments)) {
            fail(joined("write it as: ", form->usage));
        }
        if (form->kinds[0] != Kind::Window) {
            action.control = controlOf(*form);
        }
        complete(*form, action);
        return action;
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        throw ScriptError(joined("line ", std::to_string(number_), ": ", why));
    }

    Control controlOf(const Form& form) const {
        const std::optional<Control> control = controlNamed(words_[1]);
        if (!control || std::find(form.kinds.begin(), form.kinds.end(), describe(*control).kind) == form.kinds.end()) {
            fail(joined("\"", words_[1], "\" is no control that takes ", form.word, "; write it as: ", form.usage));
        }
        return *control;
    }

    std::int32_t numberAt(std::size_t index, saa1057::Range range) const {
        std::int32_t number = 0;
        if (!saa1057::readWholeNumber(words_[index], number) || !range.holds(number)) {
            fail(saa1057::wholeNumberRule("the number", range));
        }
        return number;
    }

    void complete(const Form& form, Action& action) const {
        switch (form.verb) {
            case Verb::Click:
                if (form.arguments == 0) {
                    action.control = Control::cmdSend;
                }
                break;
            case Verb::Select: {
                const auto size = static_cast<std::int32_t>(items(action.control).size());
                action.number = numberAt(2, {-1, size - 1});
                break;
            }
            case Verb::Arrow:
            case Verb::Page: {
                const bool horizontal = describe(action.control).kind == Kind::HorizontalScrollBar;
                if (!lookUp(kDirections, words_[2], action.direction) ||
                    horizontal != (action.direction == Direction::Left || action.direction == Direction::Right)) {
                    fail(joined(horizontal ? "left or right" : "up or down", " for ", words_[1]));
                }
                break;
            }
            case Verb::Drag:
                action.number = numberAt(2, describe(action.control).traits.bar->range);
                break;
            case Verb::Key:
                if (!lookUp(kKeys, words_[2], action.key)) {
                    fail(joined("no key \"", words_[2], "\"; one of Left Right Up Down PageUp PageDown Home End"));
                }
                break;
            case Verb::Tune: {
                const bool ratio = words_.size() > 1 && words_[1] == "ratio";
                action.unit = ratio ? TuneUnit::Ratio : TuneUnit::MHz;
                action.text = restAfter(line_, ratio ? 2 : 1);
                break;
            }
            case Verb::Type:
                action.text = restAfter(line_, 2);
                break;
            case Verb::Enter:
            case Verb::Escape:
            case Verb::Leave:
                break;
            case Verb::PortFails:
            case Verb::PortWorks:
                if (words_[1] == "works") {
                    action.verb = Verb::PortWorks;
                } else if (words_[1] != "fails") {
                    fail(joined("write it as: ", form.usage));
                }
                break;
        }
    }

    std::size_t number_;
    std::string_view line_;
    std::vector<std::string_view> words_;
};

}  // namespace

std::vector<Action> readScript(std::string_view script) {
    std::vector<Action> actions;
    std::size_t number = 0;
    while (!script.empty()) {
        ++number;
        const std::size_t end = std::min(script.find('\n'), script.size());
        std::string_view line = script.substr(0, end);
        script.remove_prefix(std::min(end + 1, script.size()));
        line = line.substr(0, line.find('#'));
        if (!wordsOf(line).empty()) {
            actions.push_back(LineReader(number, line).read());
        }
    }
    return actions;
}

void ScriptedPort::Out32(std::int16_t registerAddress, std::int16_t value) {
    if (failing_) {
        throw saa1057::PortError(std::string(kScriptPortFailure));
    }
    inner_.Out32(registerAddress, value);
    writes_.emplace_back(registerAddress, value);
}

std::string Transcript::start(const Step& step) {
    return print("start", step, true);
}

std::string Transcript::after(const Action& action, const Step& step) {
    return print(action.line, step, false);
}

std::string Transcript::print(std::string_view line, const Step& step, bool everything) {
    std::string out = joined("> ", line, "\n");
    for (const auto& [registerAddress, value] : step.writes) {
        out += joined("write ", std::to_string(registerAddress), " ", std::to_string(value), "\n");
    }
    for (const std::string& dialog : step.dialogs) {
        out += joined("dialog: ", dialog, "\n");
    }
    if (!step.refused.empty()) {
        out += joined("refused: ", step.refused, "\n");
    }
    for (const ControlDescription& description : kControls) {
        const std::size_t index = static_cast<std::size_t>(description.control);
        if (everything || step.shown[index] != shown_[index]) {
            const std::string& text = step.shown[index];
            out += text.empty() ? joined(description.name, ":\n") : joined(description.name, ": ", text, "\n");
        }
    }
    shown_ = step.shown;
    return out;
}

}  // namespace window
