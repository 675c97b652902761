#pragma once
// The signals that end a program from a terminal or a service manager, where the system has
// them: the ports hold them off while a frame is on the wire (signal_hold.hpp), and a sweep
// stops between frames on them.

#include <csignal>
#include <cstddef>
#include <iterator>

namespace saa1057 {

struct EndingSignal {
    int number;
    const char* name;
};

inline constexpr EndingSignal kEndingSignals[] = {
    {SIGINT, "SIGINT"},
    {SIGTERM, "SIGTERM"},
#ifdef SIGHUP
    {SIGHUP, "SIGHUP"},
#endif
#ifdef SIGQUIT
    {SIGQUIT, "SIGQUIT"},
#endif
};

inline constexpr std::size_t kEndingSignalCount = std::size(kEndingSignals);

}  // namespace saa1057
