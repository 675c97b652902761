#include "notification.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace web {
namespace {

std::vector<std::string_view> linesOf(std::string_view body) {
    std::vector<std::string_view> lines;
    while (true) {
        const std::size_t end = body.find('\n');
        lines.push_back(body.substr(0, end));
        if (end == std::string_view::npos) {
            return lines;
        }
        body.remove_prefix(end + 1);
    }
}

std::string_view firstWord(std::string_view line) {
    return line.substr(0, line.find(' '));
}

struct PageForm {
    std::string_view word;
    PageVerb verb;
    std::size_t lines;  // the lines after the first
};
constexpr std::array kPageForms{PageForm{"closed", PageVerb::Closed, 0}, PageForm{"sweep", PageVerb::Sweep, 5},
                                PageForm{"stop", PageVerb::Stop, 0}, PageForm{"take", PageVerb::Take, 0}};

// The script's verbs a page may send: what the operator does with the window's controls.
bool pageMaySend(window::Verb verb) {
    return verb != window::Verb::Type && verb != window::Verb::PortFails && verb != window::Verb::PortWorks;
}

[[noreturn]] void refuse(const std::string& why) {
    throw NotificationError("Refused: " + why + "; nothing was sent.");
}

}  // namespace

Notification readNotification(std::string_view body) {
    if (body.size() > kNotificationLimit) {
        refuse("a notification of more than " + std::to_string(kNotificationLimit) + " bytes");
    }
    if (std::any_of(body.begin(), body.end(),
                    [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f; })) {
        refuse("a control character in the notification");
    }
    const std::vector<std::string_view> lines = linesOf(body);
    Notification notification;
    const auto* form = std::find_if(kPageForms.begin(), kPageForms.end(),
                                    [&](const PageForm& f) { return f.word == lines.front(); });
    // What was typed comes on a line of its own, read as typed (a '#' in it is no comment).
    const bool typed = firstWord(lines.front()) == "enter" || firstWord(lines.front()) == "tune";
    const std::size_t more = form != kPageForms.end() ? form->lines : typed ? 1 : 0;
    if (lines.size() != more + 1) {
        refuse("\"" + std::string(firstWord(lines.front()).substr(0, 20)) + "\" takes " + std::to_string(more) +
               " more lines, not " + std::to_string(lines.size() - 1));
    }
    if (form != kPageForms.end()) {
        notification.verb = form->verb;
        std::copy(lines.begin() + 1, lines.end(), notification.sweep.begin());
        return notification;
    }
    if (lines.front().find('#') != std::string_view::npos) {
        refuse("a '#' in the action");
    }
    std::vector<window::Action> actions;
    try {
        actions = window::readScript(lines.front());
    } catch (const window::ScriptError& error) {
        refuse(std::string(error.what()).substr(std::string_view("line 1: ").size()));
    }
    if (actions.size() != 1 || !pageMaySend(actions.front().verb)) {
        refuse("no action a page may send");
    }
    notification.action = std::move(actions.front());
    if (typed) {
        notification.action.text = lines[1];
    }
    return notification;
}

}  // namespace web
