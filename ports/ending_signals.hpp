#pragma once
// The signals that end a program from a terminal or a service manager, where the system has
// them: the ports hold them off while a frame is on the wire (signal_hold.hpp), and a sweep
// stops between frames on them.

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <iterator>
#include <utility>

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
#ifdef SIGBREAK
    {SIGBREAK, "SIGBREAK"},  // Windows: Ctrl+Break
#endif
};

inline constexpr std::size_t kEndingSignalCount = std::size(kEndingSignals);

// Where a hold notes the signals that came, indexed like kEndingSignals: 0, or its place in the
// order they came (1 for the first).
using ArrivalPlaces = std::atomic<int>[kEndingSignalCount];

inline void clearArrivals(ArrivalPlaces& places, std::atomic<int>& count) {
    for (std::atomic<int>& place : places) {
        place = 0;
    }
    count = 0;
}

inline bool anyCame(const ArrivalPlaces& places) {
    return std::any_of(std::begin(places), std::end(places), [](const std::atomic<int>& place) { return place != 0; });
}

// Raises those that came, in the order they came (the first decides how the program ends, as it
// would have unheld), and clears the places.
inline void raiseInOrderCame(ArrivalPlaces& places) noexcept {
    std::array<std::pair<int, int>, kEndingSignalCount> noted{};
    for (std::size_t i = 0; i < kEndingSignalCount; ++i) {
        noted[i] = {places[i].exchange(0), kEndingSignals[i].number};
    }
    std::sort(noted.begin(), noted.end());
    for (const auto& [when, signal] : noted) {
        if (when != 0) {
            std::raise(signal);
        }
    }
}

}  // namespace saa1057
