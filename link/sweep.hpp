#pragma once
// A sweep: the chip stepped through a row of ratios, one whole frame of word A each, with a
// dwell after each frame, for aligning a receiver or finding a VCO's range. The plan is read and
// checked whole before the first frame; the faces only say when the next frame may go.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tuner.hpp"

namespace saa1057 {

using SweepClock = std::chrono::steady_clock;

// What a sweep sends: one pass of ratios, then the same again `passes` times (none: until
// stopped), every other pass backwards when back and forth.
struct SweepPlan {
    std::vector<std::int32_t> ratios;
    std::chrono::milliseconds dwell{0};  // after each frame, from the frame's end
    std::optional<std::int32_t> passes = 1;
    bool backAndForth = false;

    // Frames in the whole run; none when it goes on until stopped. Back and forth, a turn does
    // not send its end twice: 1 2 3 2 1 for two passes over 1 2 3.
    std::optional<std::size_t> frames() const;
    // The ratio of frame `index` of the run, counted from 0.
    std::int32_t ratioAt(std::size_t index) const;
};

// A value read from what an operator typed, or why it cannot be one.
template <class T>
struct Parsed {
    T value{};
    std::string problem;  // empty when `value` holds; else what is allowed, for a message
    explicit operator bool() const { return problem.empty(); }
};

// Start to stop by a step of at least 1, upwards or downwards; the stop is the last when a step
// lands on it.
std::vector<std::int32_t> sweepRatios(std::int32_t start, std::int32_t stop, std::int32_t step);
// "START:STOP:STEP" in MHz on the grid ("87.5:108:0.1"), upwards or downwards; the stop is the
// last frame when the steps land on it.
Parsed<std::vector<std::int32_t>> sweepOfMHzText(std::string_view text, const Grid& grid,
                                                 std::string_view decimalSeparator = ".");
// The same in ratios: "8750:10800:10".
Parsed<std::vector<std::int32_t>> sweepOfRatioText(std::string_view text);
// One frequency in MHz on the grid or ratio a line; "#" starts a comment; blank lines are skipped.
// A bad line is named by its number, counted from 1.
Parsed<std::vector<std::int32_t>> listOfText(std::string_view text, const Grid& grid);

// "50ms", "2s", "1.5s" or "0", up to kLongestDwell.
Parsed<std::chrono::milliseconds> dwellOfText(std::string_view text);
inline constexpr std::chrono::milliseconds kLongestDwell{3'600'000};
// A number of passes, or "forever" (none).
Parsed<std::optional<std::int32_t>> passesOfText(std::string_view text);
inline constexpr std::int32_t kMostPasses = 1'000'000;
inline constexpr std::string_view kForever = "forever";

// A run of a plan. Each step sends one whole frame through the tuner and says when the next one
// is due; the face waits (a sleep, a timer) and may stop it between frames.
class Sweep {
public:
    explicit Sweep(SweepPlan plan, std::function<SweepClock::time_point()> now = SweepClock::now);

    bool done() const;
    // Word A of the next ratio, whole, or PortError with the lines idle and nothing counted.
    void sendNext(Tuner& tuner);
    // No frame after this one.
    void stop() { stopped_ = true; }

    const SweepPlan& plan() const { return plan_; }
    std::size_t sent() const { return sent_; }
    // The ratio the next frame sends; only while not done.
    std::int32_t nextRatio() const { return plan_.ratioAt(sent_); }
    // The ratio of the last frame sent; only after one was.
    std::int32_t lastRatio() const { return plan_.ratioAt(sent_ - 1); }
    // The end of the last frame plus the dwell.
    SweepClock::time_point nextDue() const { return nextDue_; }

    // "step 3 of 206: 87.7 MHz (ratio 8770)", after a frame, the frequency on the chip's grid;
    // the window passes its locale's separator.
    std::string progressText(const Grid& grid, std::string_view decimalSeparator = ".") const;
    // "after step 3 of 206 (87.7 MHz, ratio 8770)", or "before the first step".
    std::string reachedText(const Grid& grid, std::string_view decimalSeparator = ".") const;

private:
    std::string stepText() const;

    SweepPlan plan_;
    std::function<SweepClock::time_point()> now_;
    std::size_t sent_ = 0;
    bool stopped_ = false;
    SweepClock::time_point nextDue_{};
};

// Sleeps until `due`, looking at `stopRequested` at least every kStopLook; false when it was.
bool waitUntil(SweepClock::time_point due, const std::function<bool()>& stopRequested);
inline constexpr std::chrono::milliseconds kStopLook{10};

}  // namespace saa1057
