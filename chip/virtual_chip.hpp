#pragma once
// A model of the synthesizer's receiving end. It takes the same port writes a real port gets,
// follows the clock, data and enable lines, and holds what the chip would hold after each frame;
// a frame the chip could not take is reported, with where it went wrong, instead of decoded.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frequency.hpp"
#include "port.hpp"

namespace saa1057 {

// The three lines as the chip sees them. `enable` is true while a frame is open: control bit 0
// at 0 (the port inverts it, so the chip's enable pin is then high).
struct Lines {
    bool clock = false;
    bool data = false;
    bool enable = false;
    friend bool operator==(const Lines&, const Lines&) = default;
};

// The lines after a write; a write to no register of the bus leaves them as they were.
Lines linesAfter(Lines before, std::int16_t registerAddress, std::int16_t value);

struct Fault {
    std::string what;
    int bit = 0;    // clock pulses under the enable line so far
    int write = 0;  // the write of the frame where it showed, from 1
};

struct Received {
    std::string word;            // the 16 bits after the leading zero
    bool isWordA() const { return word.front() == '0'; }
    std::int32_t ratio() const;  // word A: N
};

// What the chip tunes to: the ratio of its word A on the grid of its word B's reference.
struct Tuning {
    std::int32_t ratio = 0;
    Grid grid = kStartGrid;
};

// One frame from the write that opened it to its load pulse, or to where it failed.
struct FrameReport {
    std::vector<Lines> trace;          // the levels before the first write, then after each write
    std::vector<std::size_t> pulses;   // trace index of each rising clock edge under the enable line
    std::optional<std::size_t> load;   // trace index of the load pulse's rising edge
    std::optional<Received> received;  // set when the chip took the frame
    std::optional<Fault> fault;        // set when it did not
    // Set when the frame changed the frequency the chip tunes to: a word A, or a word B that
    // changed the grid while the chip holds a word A.
    std::optional<Tuning> tuning;
};

class VirtualChip : public PortAccess {
public:
    using Listener = std::function<void(const FrameReport&)>;

    void Out32(std::int16_t registerAddress, std::int16_t value) override;
    std::string describe() const override;

    // No more writes will come: a frame still open or waiting for its load pulse is reported.
    void endOfWrites();
    void addListener(Listener listener);

    const std::optional<Received>& wordA() const { return wordA_; }
    const std::optional<Received>& wordB() const { return wordB_; }
    // The grid of the reference in the word B held, the start-up's before any.
    Grid grid() const;
    // Once a word A is held.
    std::optional<Tuning> tuning() const;
    int framesReceived() const { return framesReceived_; }
    const std::optional<Fault>& lastFault() const { return lastFault_; }
    const std::optional<FrameReport>& lastFrame() const { return lastFrame_; }

private:
    enum class Phase { Idle, Shifting, AwaitingLoad, Loading, Resync };

    void follow(Lines next);
    bool faultOnHighClock(Lines before, Lines next);
    void openFrame(Lines next);
    // The enable line was released: were the bits a whole frame?
    void checkShiftedBits();
    // The load pulse has ended: the chip holds the shifted word.
    void takeWord();
    void fail(std::string what);
    // The frame is over, taken or failed: tell the listeners.
    void publish();
    int writeInFrame() const { return static_cast<int>(frame_.trace.size()) - 1; }

    Lines lines_;
    Phase phase_ = Phase::Idle;
    FrameReport frame_;
    std::string bits_;
    std::optional<Received> wordA_;
    std::optional<Received> wordB_;
    std::optional<Fault> lastFault_;
    std::optional<FrameReport> lastFrame_;
    int framesReceived_ = 0;
    std::vector<Listener> listeners_;
};

// One line a frame, for people and scripts:
//   A 0010101000110000 ratio=10800 mhz=108
//   B 1100000100000000 reference="1 Khz Reference frequency" current="0.023" ...
//   fault bit=16 write=69 "..."
// A line that changed the frequency ends with it (mhz=), and outside-rated-input="70 to 120 MHz"
// when it is beyond the chip's rated FM input.
std::string frameLine(const FrameReport& frame);

}  // namespace saa1057
