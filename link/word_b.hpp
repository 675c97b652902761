#pragma once
// Word B, described once: where each setting sits, the codes it can take, what the window shows
// and what the command line takes for each, and which choice holds after start-up. Composing,
// decoding and checking a word B all read this table; nothing else knows a bit position.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "words.hpp"

namespace saa1057 {

struct WordBChoice {
    std::string_view code;  // the bits it puts into word B
    std::string_view text;  // what the window shows for it: list item or toggle label
    std::string_view word;  // what the command line takes for it
};

struct WordBField {
    enum class Control { Toggle, List };

    std::string_view key;    // the command line's name for it, and the chip's output key
    std::string_view label;  // the window's name for it: a toggle's caption, a list's label
    Control control;
    std::size_t position;    // first bit in word B, from 0
    std::span<const WordBChoice> choices;
    std::size_t startChoice;  // what the window and the sender hold after start-up

    constexpr std::size_t length() const { return choices.front().code.size(); }
};

// Bits every word B this tool sends holds at a fixed value: the two kind bits and the FM bit.
struct FixedBit {
    std::size_t position;
    char value;
    std::string_view role;  // what the bit is for, as a message tells it
};

namespace word_b_detail {

inline constexpr std::array kReference{
    WordBChoice{"0", "1 Khz Reference frequency", "1"},
    WordBChoice{"1", "1.25 Khz Reference frequency", "1.25"},
};
inline constexpr std::array kCurrent{
    WordBChoice{"0000", "0.023", "0.023"}, WordBChoice{"0001", "0.07", "0.07"},
    WordBChoice{"0010", "0.23", "0.23"},   WordBChoice{"0110", "0.7", "0.7"},
    WordBChoice{"1110", "2.3", "2.3"},
};
inline constexpr std::array kLoadMode{
    WordBChoice{"0", "Load mode - asynchronous", "asynchronous"},
    WordBChoice{"1", "Load mode - synchronous", "synchronous"},
};
inline constexpr std::array kPhaseMode{
    WordBChoice{"00", "Automatic off", "Automatic off"},
    WordBChoice{"10", "On", "On"},
    WordBChoice{"11", "Off", "Off"},
};
inline constexpr std::array kCurrentSwitching{
    WordBChoice{"0", "Current always on", "always-on"},
    WordBChoice{"1", "Current switched", "switched"},
};
inline constexpr std::array kTestPin{
    WordBChoice{"0000", "1", "1"},
    WordBChoice{"0100", "Reference frequency", "Reference frequency"},
    WordBChoice{"0001", "Output  programmable counter", "Output  programmable counter"},
    WordBChoice{"0101", "Output in-lock counter", "Output in-lock counter"},
};

}  // namespace word_b_detail

// The settings in word B order; each names its row of kWordBFields.
enum class Setting : std::size_t { REFH, Current, SLA, Phase, BRM, Test };

inline constexpr std::array kWordBFields{
    WordBField{"reference", "REFH", WordBField::Control::Toggle, 2, word_b_detail::kReference, 0},
    WordBField{"current", "Current (mA)", WordBField::Control::List, 3, word_b_detail::kCurrent, 0},
    WordBField{"load-mode", "SLA", WordBField::Control::Toggle, 8, word_b_detail::kLoadMode, 0},
    WordBField{"phase-mode", "Phase detector mode", WordBField::Control::List, 9,
               word_b_detail::kPhaseMode, 0},
    WordBField{"current-switching", "BRM", WordBField::Control::Toggle, 11,
               word_b_detail::kCurrentSwitching, 0},
    WordBField{"test-pin", "Test pin", WordBField::Control::List, 12, word_b_detail::kTestPin, 0},
};
inline constexpr std::size_t kWordBFieldCount = kWordBFields.size();

inline constexpr std::string_view kKindBit = "a kind bit: word B starts with 11";
inline constexpr std::array kWordBFixedBits{FixedBit{0, '1', kKindBit}, FixedBit{1, '1', kKindBit},
                                            FixedBit{7, '1', "FM"}};

constexpr const WordBField& fieldOf(Setting setting) {
    return kWordBFields[static_cast<std::size_t>(setting)];
}

// One choice per field, as positions in the field's choices, in field order.
using WordBChoices = std::array<std::size_t, kWordBFieldCount>;

// Every field at its start-up choice.
WordBChoices startChoices();

std::string composeWordB(const WordBChoices& choices);

// The code a field holds in a word B, and what the window would show for it; a code that no
// choice carries is told as such.
std::string_view codeIn(const WordBField& field, std::string_view wordB);
std::string textOf(const WordBField& field, std::string_view wordB);

// The choice whose command-line word matches, ignoring case and the number of spaces between
// words.
std::optional<std::size_t> choiceOf(const WordBField& field, std::string_view word);

// The first fixed bit a word B gets wrong, if any.
std::optional<FixedBit> wrongFixedBit(std::string_view wordB);
// The fixed bits in words, numbered from 1 at the left: "bit 1 at 1, bit 2 at 1 and bit 8 at 1".
std::string fixedBitsText();

namespace word_b_detail {

// Fields and fixed bits together cover every bit of word B exactly once.
constexpr bool coversEveryBitOnce() {
    std::array<int, kWordLength> uses{};
    for (const WordBField& field : kWordBFields) {
        for (const WordBChoice& choice : field.choices) {
            if (choice.code.size() != field.length()) {
                return false;
            }
        }
        for (std::size_t bit = field.position; bit < field.position + field.length(); ++bit) {
            if (bit >= kWordLength) {
                return false;
            }
            ++uses[bit];
        }
    }
    for (const FixedBit& fixed : kWordBFixedBits) {
        ++uses[fixed.position];
    }
    for (const int count : uses) {
        if (count != 1) {
            return false;
        }
    }
    return true;
}
static_assert(coversEveryBitOnce(), "word B's table leaves a bit out or uses one twice");

}  // namespace word_b_detail

}  // namespace saa1057
