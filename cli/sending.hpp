#pragma once
// The frames one command asks for, through a tuner over any port: word A then word B, or word B
// and then a sweep, stopped between frames when asked.

#include <cstddef>
#include <functional>
#include <string>

#include "port.hpp"
#include "send_options.hpp"
#include "sweep.hpp"

namespace saa1057::cli {

struct SendHooks {
    std::function<void()> afterFrame = [] {};                    // after each frame
    std::function<void(const Sweep&)> afterStep = [](const Sweep&) {};  // after each frame of a sweep
    std::function<bool()> stopRequested = [] { return false; };  // looked at between frames
};

// How far the frames got.
struct SendOutcome {
    bool stopped = false;  // a sweep ended before its last frame
    std::size_t frames = 0;
    std::string reached;  // for a sweep: "after step 3 of 206 (87.7 MHz, ratio 8770)"
};

// Each frame whole; a port failure is PortError with the lines idle.
SendOutcome sendFrames(PortAccess& port, const SendCommand& command, const SendHooks& hooks,
                       Spinner& spinner = busyWait());

}  // namespace saa1057::cli
