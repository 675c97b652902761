#pragma once
// What the operator has chosen (the ratio, word B's settings, the bus speed) and the bus that
// takes it to the chip. The window and the command-line sender are faces over this.

#include <cstdint>
#include <string>

#include "bus.hpp"
#include "frequency.hpp"
#include "port.hpp"
#include "word_b.hpp"

namespace saa1057 {

class Tuner {
public:
    // Everything starts at zero: no ratio, the first choice of each setting, no bus delay.
    explicit Tuner(PortAccess& port, Spinner& spinner = busyWait());

    void setRatio(std::int32_t iDiv) { iDiv_ = iDiv; }
    std::int32_t ratio() const { return iDiv_; }
    std::string wordA() const;

    void choose(Setting setting, std::size_t choice);
    std::size_t choice(Setting setting) const;
    // Every setting at its start-up choice.
    void chooseStartSettings() { choices_ = startChoices(); }
    const WordBChoices& choices() const { return choices_; }
    void setChoices(const WordBChoices& choices) { choices_ = choices; }
    std::string wordB() const;

    void setBusSpeed(std::int32_t iDelay) { bus_.setDelay(iDelay); }
    std::int32_t busSpeed() const { return bus_.iDelay(); }

    // Each sends one whole frame or throws PortError with the lines returned to idle.
    void sendWordA();
    void sendWordB();
    // A word as it stands, such as a word B given bit by bit.
    void sendWord(const std::string& word);
    // The grid the chip tunes on: that of the last word B sent whole, the start-up's before any.
    const Grid& chipGrid() const { return chipGrid_; }
    // The lines to their idle levels, at once.
    void idle();

private:
    Bus bus_;
    std::int32_t iDiv_ = 0;
    WordBChoices choices_{};
    Grid chipGrid_ = kStartGrid;
};

}  // namespace saa1057
