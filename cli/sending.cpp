#include "sending.hpp"

#include "tuner.hpp"

namespace saa1057::cli {
namespace {

// Word B as the command gives it, if it does.
bool sendWordB(Tuner& tuner, const SendCommand& command) {
    if (command.choices) {
        tuner.setChoices(*command.choices);
        tuner.sendWordB();
    } else if (command.wordBBits) {
        tuner.sendWord(*command.wordBBits);
    } else {
        return false;
    }
    return true;
}

}  // namespace

SendOutcome sendFrames(PortAccess& port, const SendCommand& command, const SendHooks& hooks, Spinner& spinner) {
    Tuner tuner(port, spinner);
    tuner.setBusSpeed(command.delay);
    SendOutcome outcome;
    const auto sent = [&] {
        ++outcome.frames;
        hooks.afterFrame();
    };
    if (!command.sweep) {
        if (command.ratio) {
            tuner.setRatio(*command.ratio);
            tuner.sendWordA();
            sent();
        }
        if (sendWordB(tuner, command)) {
            sent();
        }
        return outcome;
    }
    // The settings first, so that every step is tuned with them.
    if (sendWordB(tuner, command)) {
        sent();
    }
    Sweep sweep(*command.sweep);
    while (!sweep.done()) {
        if (hooks.stopRequested()) {
            outcome.stopped = true;
            break;
        }
        sweep.sendNext(tuner);
        sent();
        hooks.afterStep(sweep);
        if (!sweep.done() && !waitUntil(sweep.nextDue(), hooks.stopRequested)) {
            outcome.stopped = true;
            break;
        }
    }
    outcome.reached = sweep.reachedText(tuner.chipGrid());
    return outcome;
}

}  // namespace saa1057::cli
