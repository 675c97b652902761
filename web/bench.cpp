#include "bench.hpp"

#include "frequency.hpp"
#include "json.hpp"
#include "notification.hpp"

namespace web {
namespace {

using window::Control;

window::BarMove moveOf(const window::Action& action) {
    const bool more = action.direction == window::Direction::Right || action.direction == window::Direction::Down;
    if (action.verb == window::Verb::Arrow) {
        return more ? window::BarMove::ArrowMore : window::BarMove::ArrowLess;
    }
    return more ? window::BarMove::PageMore : window::BarMove::PageLess;
}

// The three lines of each sample of a frame's trace as one digit: clock 4, data 2, enable 1.
std::string traceDigits(const std::vector<saa1057::Lines>& trace) {
    std::string digits;
    for (const saa1057::Lines& lines : trace) {
        digits += static_cast<char>('0' + (lines.clock ? 4 : 0) + (lines.data ? 2 : 0) + (lines.enable ? 1 : 0));
    }
    return digits;
}

std::string answer(std::uint64_t sequence, const std::string& refused) {
    return "{\"seq\":" + std::to_string(sequence) + ",\"refused\":" + json(refused) + "}";
}

}  // namespace

Bench::Bench(saa1057::PortAccess& port, std::string footer, saa1057::VirtualChip* chip, saa1057::Spinner& spinner)
    : model_(port, *this, std::move(footer), spinner), chip_(chip) {
    for (const window::ControlDescription& description : window::kControls) {
        if (description.kind == window::Kind::ListBox) {
            selected_[description.control] = -1;
        }
        if (description.kind == window::Kind::TextBox) {
            shownAnew_[description.control] = 0;
        }
    }
    timer_ = std::thread([this] { sweepTimer(); });
}

Bench::~Bench() {
    stop();
    timer_.join();
}

void Bench::load() {
    const std::lock_guard lock(mutex_);
    model_.load();
    publish();
}

void Bench::stop() {
    const std::lock_guard lock(mutex_);
    model_.stopSweep();
    ending_ = true;
    timerChanged_.notify_all();
    publish();
}

std::optional<int> Bench::openPage() {
    const std::lock_guard lock(mutex_);
    if (pages_.size() >= kPageLimit) {
        return std::nullopt;
    }
    pages_[nextPage_] = true;
    return nextPage_++;
}

void Bench::closePage(int page) {
    const std::lock_guard lock(mutex_);
    pages_.erase(page);
    if (holder_ == page) {
        holder_ = 0;
        model_.stopSweep();
        if (dialog_) {
            dialog_.reset();
            model_.dialogClosed();
        }
    }
    publish();
}

Response Bench::notify(int page, std::string_view body) {
    Notification notification;
    try {
        notification = readNotification(body);
    } catch (const NotificationError& error) {
        return refusal(400, error.what());
    }
    const std::lock_guard lock(mutex_);
    if (!pages_.contains(page)) {
        return refusal(409, "Refused: this page's event stream is not open; reload the page. Nothing was sent.");
    }
    if (notification.verb == PageVerb::Take || holder_ == 0) {
        holder_ = page;
    } else if (holder_ != page) {
        return refusal(409, "Refused: another page has control; take control to act here. Nothing was sent.");
    }
    std::string refused;
    switch (notification.verb) {
        case PageVerb::Act:
            refused = act(notification.action);
            break;
        case PageVerb::Closed:
            if (dialog_) {
                dialog_.reset();
                model_.dialogClosed();
            }
            break;
        case PageVerb::Sweep: {
            auto plan = window::readSweep(notification.sweep, model_.tuner().chipGrid(), decimalSeparator());
            if (plan) {
                model_.startSweep(std::move(plan.value), *this);
            } else {
                refused = plan.problem;
            }
            break;
        }
        case PageVerb::Stop:
            model_.stopSweep();
            break;
        case PageVerb::Take:
            break;
        case PageVerb::Press:
            model_.pressed(notification.key, notification.action.control, notification.action.text);
            break;
        case PageVerb::Left:
            model_.focusLeft(notification.action.control, notification.to);
            break;
        case PageVerb::Wheel:
            model_.wheeled(notification.action.control, notification.delta, notification.stepsPerNotch);
            break;
    }
    publish();
    return Response{200, "application/json", answer(sequence_, refused), {}};
}

std::string Bench::act(const window::Action& action) {
    const Control control = action.control;
    switch (action.verb) {
        case window::Verb::Click:
            model_.clicked(control);
            break;
        case window::Verb::Select:
            selected_[control] = action.number;
            model_.selected(control, action.number);
            break;
        case window::Verb::Arrow:
        case window::Verb::Page:
            changeBar(control, window::moved(control, model_.value(control), moveOf(action)));
            break;
        case window::Verb::Drag:
            changeBar(control, action.number);
            break;
        case window::Verb::Key:
            changeBar(control, window::moved(control, model_.value(control), window::moveOf(action.key)));
            break;
        case window::Verb::Tune:
            return model_.tune(action.unit, action.text);
        case window::Verb::Enter:
            model_.pressed(window::Key::Enter, control, action.text);
            break;
        case window::Verb::Escape:
            model_.pressed(window::Key::Escape, control);
            break;
        case window::Verb::Leave:
            model_.focusLeft(control, window::FocusTo::AnotherControl);
            break;
        case window::Verb::Type:
        case window::Verb::PortFails:
        case window::Verb::PortWorks:
            break;  // never sent by a page: readNotification refuses them
    }
    return {};
}

// As a scroll bar does: a move that leaves the thumb where it was is no change.
void Bench::changeBar(Control bar, std::int32_t value) {
    if (value != model_.value(bar)) {
        model_.changed(bar, value);
    }
}

std::optional<std::pair<std::uint64_t, std::string>> Bench::stateAfter(std::uint64_t seen,
                                                                       std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, wait, [&] { return sequence_ > seen || ending_; }) || sequence_ <= seen) {
        return std::nullopt;
    }
    return std::pair{sequence_, stateText_};
}

std::string Bench::state() {
    const std::lock_guard lock(mutex_);
    return stateText_;
}

void Bench::publish() {
    ++sequence_;
    stateText_ = stateText();
    changed_.notify_all();
}

std::string Bench::stateText() const {
    std::string texts;
    std::string values;
    for (const window::ControlDescription& description : window::kControls) {
        texts += (texts.empty() ? "" : ",") + json(description.name) + ":" + json(model_.text(description.control));
        if (description.traits.bar) {
            values += (values.empty() ? "" : ",") + json(description.name) + ":" +
                      std::to_string(model_.value(description.control));
        }
    }
    for (const auto& [list, position] : selected_) {
        values += "," + json(window::nameOf(list)) + ":" + std::to_string(position);
    }
    std::string anew;
    for (const auto& [box, times] : shownAnew_) {
        anew += (anew.empty() ? "" : ",") + json(window::nameOf(box)) + ":" + std::to_string(times);
    }
    const window::Footer& footer = model_.footer();
    return "{\"seq\":" + std::to_string(sequence_) + ",\"holder\":" + std::to_string(holder_) + ",\"texts\":{" +
           texts + "},\"values\":{" + values + "},\"shownAnew\":{" + anew +
           "},\"footer\":{\"text\":" + json(footer.text) +
           ",\"tip\":" + json(footer.toolTip) + ",\"notSent\":" + (footer.notSent ? "true" : "false") +
           "},\"dialog\":" + (dialog_ ? json(*dialog_) : "null") + ",\"sweep\":{\"line\":" + json(sweepLine_) +
           ",\"running\":" + (sweepRunning_ ? "true" : "false") + "},\"monitor\":" + monitorText() + "}";
}

std::string Bench::monitorText() const {
    if (chip_ == nullptr) {
        return "null";
    }
    const auto word = [](const std::optional<saa1057::Received>& received) {
        return received ? json(received->word) : std::string("null");
    };
    const std::optional<saa1057::Received>& a = chip_->wordA();
    const std::optional<saa1057::FrameReport>& last = chip_->lastFrame();
    const std::optional<saa1057::Fault>& fault = chip_->lastFault();
    return "{\"wordA\":" + word(a) + ",\"ratio\":" + (a ? std::to_string(a->ratio()) : "null") +
           ",\"mhz\":" + (a ? json(saa1057::frequencyText(a->ratio(), chip_->grid(), decimalSeparator())) : "null") +
           ",\"wordB\":" + word(chip_->wordB()) + ",\"frames\":" + std::to_string(chip_->framesReceived()) +
           ",\"fault\":" +
           (fault ? json(fault->what + " (pulse " + std::to_string(fault->bit) + ", write " +
                         std::to_string(fault->write) + " of its frame)")
                  : "null") +
           ",\"line\":" + (last ? json(saa1057::frameLine(*last)) : "null") +
           ",\"trace\":" + (last ? json(traceDigits(last->trace)) : "null") + "}";
}

// A box's text set anew replaces what a page typed in it, as a box's own text does.
void Bench::showText(Control control, std::string_view) {
    if (const auto box = shownAnew_.find(control); box != shownAnew_.end()) {
        ++box->second;
    }
}
void Bench::showValue(Control, std::int32_t) {}
void Bench::showFooter(const window::Footer&) {}
void Bench::letGo(Control) {}  // a page's arrow steps once a click, it has no auto-repeat to end

void Bench::showDialogLater(std::string_view message) {
    dialog_ = std::string(message);
}

// One model for every page, whatever their locales: the point, as programs read it.
std::string Bench::decimalSeparator() const {
    return ".";
}

void Bench::wakeAt(saa1057::SweepClock::time_point due) {
    due_ = due;
    ++wakeNumber_;
    timerChanged_.notify_all();
}

void Bench::cancelWake() {
    due_.reset();
    ++wakeNumber_;
}

void Bench::showSweep(std::string_view line, bool running) {
    sweepLine_ = std::string(line);
    sweepRunning_ = running;
}

void Bench::sweepTimer() {
    std::unique_lock lock(mutex_);
    while (!ending_) {
        if (!due_) {
            timerChanged_.wait(lock);
            continue;
        }
        const std::uint64_t number = wakeNumber_;
        if (timerChanged_.wait_until(lock, *due_, [&] { return ending_ || wakeNumber_ != number; })) {
            continue;
        }
        due_.reset();
        model_.sweepDue();
        publish();
    }
}

}  // namespace web
