#pragma once
// The six settings of word B by name, for the command line and for what the virtual chip tells:
// where each sits in the word and the words that choose its code.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace saa1057 {

struct FieldChoice {
    std::string_view word;  // what the command line takes ("2.3", "synchronous")
    std::string_view text;  // what the window shows for it
    std::string_view code;  // the bits it puts into word B
};

struct WordBField {
    std::string_view key;    // "current", "load-mode"
    std::string_view label;  // the window's name for it ("Current (mA)", "SLA")
    std::size_t position;    // first bit in word B, from 0
    std::size_t length;
    std::vector<FieldChoice> choices;  // the first is the setting after start-up
};

inline constexpr std::size_t kWordBFieldCount = 6;

// In word B order: reference, current, load-mode, phase-mode, current-switching, test-pin.
const std::array<WordBField, kWordBFieldCount>& wordBFields();

// The choice whose word matches, ignoring case and the number of spaces between words.
std::optional<FieldChoice> choiceOf(const WordBField& field, std::string_view word);

// What the window would show for the code this field holds in a word B; a code that no choice
// carries is told as such.
std::string textOf(const WordBField& field, std::string_view wordB);

// Word B for one code per field, in field order.
std::string wordBOf(const std::array<std::string, kWordBFieldCount>& codes);

}  // namespace saa1057
