// Any text as an operator script: a ScriptError naming its line, or actions that, run through
// the window's behaviour, keep the displays true to what is held: txtA is word A of the ratio
// on hscDiv, txtB a word B with its fixed bits, the footer "Not sent: " exactly while the port
// fails after a send.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "form1_model.hpp"
#include "operator_script.hpp"
#include "word_b.hpp"

namespace {

class SilentFace : public window::Face {
public:
    void showText(window::Control, std::string_view) override {}
    void showValue(window::Control, std::int32_t) override {}
    void showFooter(const window::Footer&) override {}
    void letGo(window::Control) override {}
    void showDialogLater(std::string_view) override { ++dialogs; }
    std::string decimalSeparator() const override { return ","; }
    int dialogs = 0;
};

class NoPort : public saa1057::PortAccess {
public:
    void Out32(std::int16_t, std::int16_t) override {}
    std::string describe() const override { return "nothing"; }
};

class NoWait : public saa1057::Spinner {
public:
    Mark spin(std::int32_t, Mark from) override { return from; }
};

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// Runs the action; true when it sent a frame (or tried to).
bool perform(const window::Action& action, window::Form1Model& model, window::ScriptedPort& port,
             std::string& typed) {
    switch (action.verb) {
        case window::Verb::Click:
            model.clicked(action.control);
            return action.control == window::Control::cmdSend;
        case window::Verb::Select:
            model.selected(action.control, action.number);
            break;
        case window::Verb::Drag:
            model.changed(action.control, action.number);
            return action.control == window::Control::hscDiv;
        case window::Verb::Tune: {
            const std::string problem = model.tune(action.unit, action.text);
            check(problem.empty() == window::readTuning(action.unit, action.text, model.tuner().chipGrid(), ",").problem.empty());
            return problem.empty();
        }
        case window::Verb::PortFails:
        case window::Verb::PortWorks:
            port.setFailing(action.verb == window::Verb::PortFails);
            break;
        case window::Verb::Type:
            typed = action.text;  // what the focused box holds until Enter, Escape or leaving it
            break;
        case window::Verb::Enter: {
            const auto tunes = window::describe(action.control).traits.tunes;
            const bool tuned = tunes && window::readTuning(*tunes, typed, model.tuner().chipGrid(), ",").problem.empty();
            check(model.pressed(window::Key::Enter, action.control, typed) ==
                  (tunes || window::describe(action.control).kind == window::Kind::PushButton));
            return tuned || action.control == window::Control::cmdSend;
        }
        case window::Verb::Escape:
        case window::Verb::Leave:
            if (action.verb == window::Verb::Escape) {
                model.pressed(window::Key::Escape, action.control);
            } else {
                model.focusLeft(action.control, window::FocusTo::AnotherControl);
            }
            typed.clear();
            break;
        case window::Verb::Arrow:
        case window::Verb::Page:
        case window::Verb::Key:
            break;  // the face's own: they reach the behaviour as a change or not at all
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<window::Action> actions;
    try {
        actions = window::readScript(text);
    } catch (const window::ScriptError& error) {
        check(std::string_view(error.what()).starts_with("line "));
        return 0;
    }
    NoPort inner;
    NoWait noWait;
    window::ScriptedPort port(inner);
    bool failing = false;
    std::string typed;
    SilentFace face;
    window::Form1Model model(port, face, "Port: nothing", noWait);
    model.load();
    for (const window::Action& action : actions) {
        failing = action.verb == window::Verb::PortFails   ? true
                  : action.verb == window::Verb::PortWorks ? false
                                                           : failing;
        if (perform(action, model, port, typed)) {
            check(model.footer().notSent == failing);
        }
        check(model.text(window::Control::txtA) == model.tuner().wordA());
        check(model.tuner().ratio() == model.value(window::Control::hscDiv));
        check(model.text(window::Control::txtB).size() == 16);
        check(!saa1057::wrongFixedBit(model.text(window::Control::txtB)));
        check(model.footer().notSent == model.text(window::Control::Label6).starts_with("Not sent: "));
        model.dialogClosed();
    }
    return 0;
}
