#include "word_b.hpp"

#include <algorithm>
#include <cctype>

namespace saa1057 {
namespace {

std::string folded(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ') {
                out += ' ';
            }
        } else {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

}  // namespace

WordBChoices startChoices() {
    WordBChoices choices{};
    std::transform(kWordBFields.begin(), kWordBFields.end(), choices.begin(),
                   [](const WordBField& field) { return field.startChoice; });
    return choices;
}

std::string composeWordB(const WordBChoices& choices) {
    std::string word(kWordLength, '0');
    for (const FixedBit& fixed : kWordBFixedBits) {
        word[fixed.position] = fixed.value;
    }
    for (std::size_t f = 0; f < kWordBFieldCount; ++f) {
        const WordBField& field = kWordBFields[f];
        word.replace(field.position, field.length(), field.choices[choices[f]].code);
    }
    return word;
}

std::string_view codeIn(const WordBField& field, std::string_view wordB) {
    return wordB.substr(field.position, field.length());
}

std::string textOf(const WordBField& field, std::string_view wordB) {
    const std::string_view code = codeIn(field, wordB);
    const auto found = std::find_if(field.choices.begin(), field.choices.end(),
                                    [code](const WordBChoice& c) { return c.code == code; });
    if (found == field.choices.end()) {
        return "code " + std::string(code) + ", not in the window's list";
    }
    return std::string(found->text);
}

std::optional<std::size_t> choiceOf(const WordBField& field, std::string_view word) {
    const std::string wanted = folded(word);
    const auto found = std::find_if(field.choices.begin(), field.choices.end(),
                                    [&](const WordBChoice& c) { return folded(c.word) == wanted; });
    if (found == field.choices.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - field.choices.begin());
}

std::optional<FixedBit> wrongFixedBit(std::string_view wordB) {
    for (const FixedBit& fixed : kWordBFixedBits) {
        if (wordB.size() <= fixed.position || wordB[fixed.position] != fixed.value) {
            return fixed;
        }
    }
    return std::nullopt;
}

std::string fixedBitsText() {
    std::string text;
    for (std::size_t i = 0; i < kWordBFixedBits.size(); ++i) {
        const bool last = i + 1 == kWordBFixedBits.size();
        text += i == 0 ? "" : last ? " and " : ", ";
        text += "bit " + std::to_string(kWordBFixedBits[i].position + 1) + " at " +
                kWordBFixedBits[i].value;
    }
    return text;
}

}  // namespace saa1057
