#include "form1_model.hpp"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "frequency.hpp"
#include "tune.hpp"
#include "word_b.hpp"
#include "words.hpp"

namespace window {

using saa1057::Setting;

namespace {

// Each toggle, the label that shows its flag, and the field it flips.
struct Toggle {
    Control button;
    Control label;
    Setting setting;
};
constexpr std::array kToggles{
    Toggle{Control::cmdREFH, Control::lblREFH, Setting::REFH},
    Toggle{Control::cmdSLA, Control::lblSLA, Setting::SLA},
    Toggle{Control::cmdBRM, Control::lblBRM, Setting::BRM},
};

const Toggle* toggleOf(Control button) {
    const auto* found =
        std::find_if(kToggles.begin(), kToggles.end(), [button](const Toggle& t) { return t.button == button; });
    return found == kToggles.end() ? nullptr : found;
}

[[noreturn]] void noSuchNotification(Control control, std::string_view what) {
    throw std::logic_error(std::string(nameOf(control)) + " has no " + std::string(what) + " notification");
}

}  // namespace

std::string shortReason(std::string_view message) {
    std::string_view first = message.substr(0, message.find(". "));
    if (first.ends_with('.')) {
        first.remove_suffix(1);
    }
    const std::size_t colon = first.rfind(": ");
    return std::string(colon == std::string_view::npos ? first : first.substr(colon + 2));
}

Form1Model::Form1Model(saa1057::PortAccess& port, Face& face, std::string footer, saa1057::Spinner& spinner,
                       std::ostream* log)
    : tuner_(port, spinner), face_(face), footerText_(std::move(footer)), log_(log), footer_{footerText_, {}, false} {
    for (const ControlDescription& description : kControls) {
        texts_[index(description.control)] = description.caption;
        if (description.traits.bar) {
            values_[index(description.control)] = description.traits.bar->start;
        }
    }
    texts_[index(Control::Label6)] = footerText_;
}

void Form1Model::load() {
    tuner_.setRatio(saa1057::kStartRatio);
    // The value changes (it stood elsewhere before the load), so the ratio handler runs now,
    // in full, and sends word A with D still 0.
    face_.showValue(Control::hscDiv, storeWithinEnds(Control::hscDiv, saa1057::kStartRatio));
    hscDiv_Change();
    if (loadFailure_) {
        std::rethrow_exception(std::exchange(loadFailure_, nullptr));
    }
    tuner_.chooseStartSettings();
    composeB();
    tuner_.setBusSpeed(value(Control::scvDel));
    tuner_.idle();
    loaded_ = true;
}

void Form1Model::changed(Control bar, std::int32_t value) {
    if (!describe(bar).traits.bar) {
        noSuchNotification(bar, "change");
    }
    if (bar == Control::hscDiv) {
        stopSweep();
    }
    storeWithinEnds(bar, value);
    if (bar == Control::hscDiv) {
        hscDiv_Change();
    } else {
        scvDel_Change();
    }
}

void Form1Model::clicked(Control button) {
    if (button == Control::cmdSend) {
        cmdSend_Click();
        return;
    }
    if (toggleOf(button) == nullptr) {
        noSuchNotification(button, "click");
    }
    toggle_Click(button);
}

void Form1Model::selected(Control list, int position) {
    if (describe(list).kind != Kind::ListBox) {
        noSuchNotification(list, "selection");
    }
    list_Click(list, position);
}

void Form1Model::tuneTo(std::int32_t ratio) {
    stopSweep();
    face_.showValue(Control::hscDiv, storeWithinEnds(Control::hscDiv, ratio));
    hscDiv_Change();
}

std::string Form1Model::tune(TuneUnit unit, std::string_view typed) {
    const saa1057::ParsedRatio parsed = readTuning(unit, typed, tuner_.chipGrid(), face_.decimalSeparator());
    if (parsed) {
        tuneTo(parsed.ratio);
    }
    return parsed.problem;
}

std::string Form1Model::presentTuning(TuneUnit unit) const {
    return window::presentTuning(unit, tuner_.ratio(), tuner_.chipGrid(), face_.decimalSeparator());
}

void Form1Model::dialogClosed() {
    dialogAsked_ = false;
}

void Form1Model::startSweep(saa1057::SweepPlan plan, SweepFace& face) {
    stopSweep();
    sweep_.emplace(std::move(plan));
    sweepFace_ = &face;
    sweepDue();
}

void Form1Model::sweepDue() {
    if (!sweep_) {
        return;
    }
    const std::int32_t ratio = sweep_->nextRatio();
    face_.showValue(Control::hscDiv, storeWithinEnds(Control::hscDiv, ratio));
    tuner_.setRatio(ratio);
    showRatio();
    if (!sendSafely([this] { sweep_->sendNext(tuner_); })) {
        endSweep("Stopped by the port's failure " + sweep_->reachedText(tuner_.chipGrid(), face_.decimalSeparator()));
    } else if (sweep_->done()) {
        endSweep("Done: " + sweep_->progressText(tuner_.chipGrid(), face_.decimalSeparator()));
    } else {
        sweepFace_->showSweep(sweep_->progressText(tuner_.chipGrid(), face_.decimalSeparator()), true);
        sweepFace_->wakeAt(sweep_->nextDue());
    }
}

void Form1Model::stopSweep() {
    if (sweep_) {
        endSweep("Stopped " + sweep_->reachedText(tuner_.chipGrid(), face_.decimalSeparator()));
    }
}

void Form1Model::endSweep(const std::string& line) {
    sweep_.reset();
    sweepFace_->cancelWake();
    sweepFace_->showSweep(line, false);
}

bool Form1Model::pressed(Key key, Control focused, std::string_view typed) {
    if (key == Key::Escape && sweeping()) {
        stopSweep();
        return true;
    }
    const ControlDescription& control = describe(focused);
    if (control.kind == Kind::PushButton) {
        if (key == Key::Enter) {
            clicked(focused);
        }
        return key == Key::Enter;
    }
    if (!control.traits.tunes) {
        return false;
    }
    if (key == Key::Escape) {
        face_.showText(focused, text(focused));
        return true;
    }
    const saa1057::ParsedRatio parsed =
        readTuning(*control.traits.tunes, typed, tuner_.chipGrid(), face_.decimalSeparator());
    if (parsed) {
        tuneTo(parsed.ratio);
    } else {
        askForDialog(parsed.problem);
    }
    return true;
}

void Form1Model::focusLeft(Control box, FocusTo to) {
    if (describe(box).traits.tunes && leavesBox(to)) {
        face_.showText(box, text(box));
    }
}

void Form1Model::wheeled(Control bar, int delta, int arrowStepsPerNotch) {
    if (!describe(bar).traits.bar) {
        noSuchNotification(bar, "wheel");
    }
    int& turned = wheelTurned_[index(bar)];
    if ((turned > 0 && delta < 0) || (turned < 0 && delta > 0)) {
        turned = 0;  // turned back: the part of a notch the other way counts no more
    }
    turned += delta;
    const int notches = turned / kWheelNotch;
    turned %= kWheelNotch;
    const bool pages = arrowStepsPerNotch == kPagePerNotch;
    const bool less = notches > 0;
    const BarMove move = pages ? (less ? BarMove::PageLess : BarMove::PageMore)
                               : (less ? BarMove::ArrowLess : BarMove::ArrowMore);
    std::int32_t next = value(bar);
    for (int step = 0; step < std::abs(notches) * (pages ? 1 : arrowStepsPerNotch); ++step) {
        next = moved(bar, next, move);
    }
    if (next != value(bar)) {
        face_.showValue(bar, next);
        changed(bar, next);
    }
}

void Form1Model::hscDiv_Change() {
    tuner_.setRatio(value(Control::hscDiv));
    showRatio();
    sendSafely(&saa1057::Tuner::sendWordA);
}

void Form1Model::showRatio() {
    showFrequency();
    show(Control::txtDiv, std::to_string(tuner_.ratio()));
    show(Control::txtA, tuner_.wordA());
}

// On the grid the chip tunes on: what a frequency counter on the VCO reads.
void Form1Model::showFrequency() {
    show(Control::txtFM, saa1057::frequencyText(tuner_.ratio(), tuner_.chipGrid(), face_.decimalSeparator()));
}

void Form1Model::scvDel_Change() {
    tuner_.setBusSpeed(value(Control::scvDel));
}

void Form1Model::cmdSend_Click() {
    composeB();
    const saa1057::Grid before = tuner_.chipGrid();
    if (saa1057::gridOfWordB(tuner_.wordB()) != before) {
        stopSweep();  // its frequencies were read on the grid the chip leaves
    }
    if (sendSafely(&saa1057::Tuner::sendWordB) && tuner_.chipGrid() != before) {
        showFrequency();  // the same ratio, another frequency
    }
}

void Form1Model::toggle_Click(Control button) {
    const Toggle& toggle = *toggleOf(button);
    const std::size_t flag = tuner_.choice(toggle.setting) == 1 ? 0 : 1;
    tuner_.choose(toggle.setting, flag);
    show(toggle.label, std::string(saa1057::fieldOf(toggle.setting).choices[flag].text));
    composeB();
}

void Form1Model::list_Click(Control list, int position) {
    // Nothing selected (-1) has no code: the setting keeps the one it had.
    const Setting setting = *describe(list).traits.setting;
    if (position >= 0 && static_cast<std::size_t>(position) < saa1057::fieldOf(setting).choices.size()) {
        tuner_.choose(setting, static_cast<std::size_t>(position));
    }
    composeB();
}

void Form1Model::composeB() {
    show(Control::txtB, tuner_.wordB());
}

std::int32_t Form1Model::storeWithinEnds(Control bar, std::int32_t value) {
    const saa1057::Range range = describe(bar).traits.bar->range;
    return values_[index(bar)] = std::clamp(value, range.lowest, range.highest);
}

void Form1Model::show(Control control, std::string text) {
    texts_[index(control)] = std::move(text);
    face_.showText(control, texts_[index(control)]);
}

bool Form1Model::sendSafely(void (saa1057::Tuner::*send)()) {
    return sendSafely([this, send] { (tuner_.*send)(); });
}

// Port failures stop here: no exception may unwind through a toolkit's event delivery.
bool Form1Model::sendSafely(const std::function<void()>& send) {
    try {
        send();
    } catch (const saa1057::PortError& error) {
        reportPortFailure(error);
        return false;
    }
    if (footer_.notSent) {
        showFooter({footerText_, {}, false});
    }
    return true;
}

void Form1Model::reportPortFailure(const saa1057::PortError& error) {
    if (!loaded_) {
        loadFailure_ = std::current_exception();  // load() raises it once the handler is done
        return;
    }
    const std::string message = error.what();
    if (log_ != nullptr) {
        *log_ << message << '\n';
    }
    face_.letGo(Control::hscDiv);
    showFooter({std::string(kNotSent) + shortReason(message), message, true});
    askForDialog(message);  // while one is up, the footer tells of this failure too
}

// One dialog at a time.
void Form1Model::askForDialog(std::string_view message) {
    if (!std::exchange(dialogAsked_, true)) {
        face_.showDialogLater(message);
    }
}

void Form1Model::showFooter(Footer footer) {
    footer_ = std::move(footer);
    texts_[index(Control::Label6)] = footer_.text;
    face_.showFooter(footer_);
}

}  // namespace window
