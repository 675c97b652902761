#pragma once
// Holds off the signals that end a program from a terminal or a service manager
// (ending_signals.hpp) for the length of a frame, then lets each one that came act as it would
// have: the chip gets the whole frame or none, and the lines are idle when we go.

#include "port.hpp"

namespace saa1057 {

// While held, such a signal is only noted, in whichever thread it lands. Holds may nest; the
// outermost release lets the signals act. Frames are sent from one thread at a time.
void holdEndingSignals();
// Whether such a signal has come since the hold began.
bool endingSignalCame();
// Puts back what the program had for each and raises those that came meanwhile, in the order
// they came; one landing in another thread while this runs acts there.
void releaseEndingSignals() noexcept;

// Holds them, then gets a port ready for its frame; if it cannot be had, they act again at once.
template <class Acquire>
void holdEndingSignalsThen(Acquire acquire) {
    holdEndingSignals();
    try {
        acquire();
    } catch (...) {
        releaseEndingSignals();
        throw;
    }
}

// A port that gets its device or lines at the first frame (or the first write outside one):
// getting them already drives the lines, so the ending signals are held from before it to the
// frame's end.
class HeldFramePort : public PortAccess {
public:
    HeldFramePort() = default;
    // It owns a descriptor: never two owners of one.
    HeldFramePort(const HeldFramePort&) = delete;
    HeldFramePort& operator=(const HeldFramePort&) = delete;

    // The ending signals wait for the frame's end.
    void frameBegins() override {
        holdEndingSignalsThen([this] { acquireUnlessHad(); });
    }
    void frameEnds() noexcept override { releaseEndingSignals(); }

protected:
    void acquireUnlessHad() {
        if (!had()) {
            acquire();
        }
    }

private:
    virtual bool had() const = 0;
    virtual void acquire() = 0;
};

}  // namespace saa1057
