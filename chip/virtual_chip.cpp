#include "virtual_chip.hpp"

#include "frequency.hpp"
#include "quoting.hpp"
#include "word_b.hpp"
#include "words.hpp"

namespace saa1057 {
namespace {

constexpr int kFrameBits = 1 + static_cast<int>(kWordLength);  // the leading zero and the word

}  // namespace

Lines linesAfter(Lines before, std::int16_t registerAddress, std::int16_t value) {
    if (registerAddress == kDataRegister) {
        before.clock = clockLevel(value);
        before.data = dataLevel(value);
    } else if (registerAddress == kControlRegister) {
        before.enable = enableLevel(value);
    }
    return before;
}

std::int32_t Received::ratio() const {
    return static_cast<std::int32_t>(std::stoi(word.substr(1), nullptr, 2));
}

Grid VirtualChip::grid() const {
    return wordB_ ? gridOfWordB(wordB_->word) : kStartGrid;
}

std::optional<Tuning> VirtualChip::tuning() const {
    if (!wordA_) {
        return std::nullopt;
    }
    return Tuning{wordA_->ratio(), grid()};
}

std::string VirtualChip::describe() const {
    return "virtual chip";
}

void VirtualChip::addListener(Listener listener) {
    listeners_.push_back(std::move(listener));
}

void VirtualChip::Out32(std::int16_t registerAddress, std::int16_t value) {
    if (registerAddress == kDataRegister || registerAddress == kControlRegister) {
        follow(linesAfter(lines_, registerAddress, value));
    }
}

void VirtualChip::follow(Lines next) {
    const Lines before = lines_;
    lines_ = next;
    const bool rising = next.clock && !before.clock;
    const bool falling = !next.clock && before.clock;

    if (phase_ == Phase::Resync) {
        if (!next.enable && !next.clock) {
            phase_ = Phase::Idle;
        }
        return;
    }
    if (phase_ == Phase::Idle) {
        if (next.enable && !before.enable) {
            frame_ = FrameReport{};
            frame_.trace.push_back(before);
            openFrame(next);
        }
        return;
    }
    frame_.trace.push_back(next);
    if (before.clock && faultOnHighClock(before, next)) {
        return;
    }
    if (before.data != next.data && (rising || falling)) {
        fail("the data line changed in the same write as a clock edge");
        return;
    }
    switch (phase_) {
        case Phase::Shifting:
            if (rising) {
                frame_.pulses.push_back(frame_.trace.size() - 1);
                bits_ += next.data ? '1' : '0';
            } else if (!next.enable) {
                checkShiftedBits();
            }
            break;
        case Phase::AwaitingLoad:
            if (next.enable) {
                fail("no load pulse: the enable line opened a new frame first");
                frame_ = FrameReport{};
                frame_.trace.push_back(before);
                openFrame(next);
            } else if (rising) {
                frame_.load = frame_.trace.size() - 1;
                phase_ = Phase::Loading;
            }
            break;
        case Phase::Loading:
            if (falling) {
                takeWord();
            } else if (next.enable) {
                fail("the enable line opened a new frame during the load pulse");
            }
            break;
        case Phase::Idle:
        case Phase::Resync:
            break;
    }
}

// While the clock is high the chip samples; neither data nor enable may move then.
bool VirtualChip::faultOnHighClock(Lines before, Lines next) {
    if (!next.clock) {
        return false;
    }
    if (before.data != next.data) {
        fail("the data line changed while the clock was high");
        return true;
    }
    if (before.enable != next.enable) {
        fail("the enable line moved while the clock was high");
        return true;
    }
    return false;
}

void VirtualChip::openFrame(Lines next) {
    frame_.trace.push_back(next);
    bits_.clear();
    phase_ = Phase::Shifting;
    if (next.clock) {
        fail("the enable line moved while the clock was high");
    }
}

void VirtualChip::checkShiftedBits() {
    const int pulses = static_cast<int>(bits_.size());
    if (pulses != kFrameBits) {
        fail(std::to_string(pulses) + " clock pulses under the enable line; a frame has " +
             std::to_string(kFrameBits) + " (a leading 0 and " + std::to_string(kWordLength) +
             " bits)");
    } else if (bits_.front() != '0') {
        fail("no leading zero bit: the first bit of the frame was 1");
    } else {
        phase_ = Phase::AwaitingLoad;
    }
}

void VirtualChip::takeWord() {
    Received received{bits_.substr(1)};
    if (!received.isWordA()) {
        if (const auto fixed = wrongFixedBit(received.word)) {
            fail("word B bit " + std::to_string(fixed->position + 1) + " is " +
                 received.word[fixed->position] + "; this tool always sends " + fixed->value +
                 " there (" + std::string(fixed->role) + ")");
            return;
        }
    }
    const Grid before = grid();
    (received.isWordA() ? wordA_ : wordB_) = received;
    if (received.isWordA() || grid() != before) {
        frame_.tuning = tuning();
    }
    frame_.received = std::move(received);
    ++framesReceived_;
    publish();
}

void VirtualChip::fail(std::string what) {
    frame_.fault = Fault{std::move(what), static_cast<int>(bits_.size()), writeInFrame()};
    lastFault_ = frame_.fault;
    publish();
}

void VirtualChip::publish() {
    phase_ = lines_.enable || lines_.clock ? Phase::Resync : Phase::Idle;
    lastFrame_ = frame_;
    for (const Listener& listener : listeners_) {
        listener(*lastFrame_);
    }
}

void VirtualChip::endOfWrites() {
    if (phase_ == Phase::Loading) {
        takeWord();
    } else if (phase_ == Phase::AwaitingLoad) {
        fail("no load pulse after the enable line returned to idle");
    } else if (phase_ == Phase::Shifting) {
        fail("the frame ended with the enable line still at its frame level");
    }
    phase_ = Phase::Idle;
}

namespace {

// The chip's own texts, whole.
std::string quotedWhole(std::string_view text) {
    return quoted(text, text.size());
}

// " mhz=122.75 outside-rated-input=\"70 to 120 MHz\"", or nothing when the frame left it.
std::string tuningText(const std::optional<Tuning>& tuning) {
    if (!tuning) {
        return "";
    }
    return " mhz=" + mhzText(tuning->ratio, tuning->grid) +
           (withinRatedInput(tuning->ratio, tuning->grid) ? "" : " outside-rated-input=" + quotedWhole(ratedInputText()));
}

}  // namespace

std::string frameLine(const FrameReport& frame) {
    if (frame.fault) {
        return "fault bit=" + std::to_string(frame.fault->bit) +
               " write=" + std::to_string(frame.fault->write) + ' ' + quotedWhole(frame.fault->what);
    }
    const Received& received = *frame.received;
    if (received.isWordA()) {
        return "A " + received.word + " ratio=" + std::to_string(received.ratio()) + tuningText(frame.tuning);
    }
    std::string line = "B " + received.word;
    for (const WordBField& field : kWordBFields) {
        line += ' ' + std::string(field.key) + '=' + quotedWhole(textOf(field, received.word));
    }
    return line + tuningText(frame.tuning);
}

}  // namespace saa1057
