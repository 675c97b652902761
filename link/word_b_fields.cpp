#include "word_b_fields.hpp"

#include <algorithm>
#include <cctype>

#include "words.hpp"

namespace saa1057 {
namespace {

std::vector<FieldChoice> flagChoices(const FlagTexts& texts, std::string_view off,
                                     std::string_view on) {
    return {FieldChoice{off, texts.whenOff, "0"}, FieldChoice{on, texts.whenOn, "1"}};
}

std::vector<FieldChoice> listChoices(const CodeTable& table) {
    std::vector<FieldChoice> choices;
    for (const CodeRow& row : table.rows) {
        choices.push_back({row.item, row.item, row.code});
    }
    return choices;
}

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

const std::array<WordBField, kWordBFieldCount>& wordBFields() {
    static const std::array<WordBField, kWordBFieldCount> fields{
        WordBField{"reference", kREFHTexts.button, 2, 1, flagChoices(kREFHTexts, "1", "1.25")},
        WordBField{"current", kCurrentCodes.label, 3, 4, listChoices(kCurrentCodes)},
        WordBField{"load-mode", kSLATexts.button, 8, 1,
                   flagChoices(kSLATexts, "asynchronous", "synchronous")},
        WordBField{"phase-mode", kPhaseCodes.label, 9, 2, listChoices(kPhaseCodes)},
        WordBField{"current-switching", kBRMTexts.button, 11, 1,
                   flagChoices(kBRMTexts, "always-on", "switched")},
        WordBField{"test-pin", kTestCodes.label, 12, 4, listChoices(kTestCodes)},
    };
    return fields;
}

std::optional<FieldChoice> choiceOf(const WordBField& field, std::string_view word) {
    const std::string wanted = folded(word);
    const auto found = std::find_if(field.choices.begin(), field.choices.end(),
                                    [&](const FieldChoice& c) { return folded(c.word) == wanted; });
    if (found == field.choices.end()) {
        return std::nullopt;
    }
    return *found;
}

std::string textOf(const WordBField& field, std::string_view wordB) {
    const std::string_view code = wordB.substr(field.position, field.length);
    const auto found = std::find_if(field.choices.begin(), field.choices.end(),
                                    [code](const FieldChoice& c) { return c.code == code; });
    if (found == field.choices.end()) {
        return "code " + std::string(code) + ", not in the window's list";
    }
    return std::string(found->text);
}

std::string wordBOf(const std::array<std::string, kWordBFieldCount>& codes) {
    auto flag = [](const std::string& code) { return static_cast<std::int16_t>(code == "1"); };
    return composeWordB(flag(codes[0]), codes[1], flag(codes[2]), codes[3], flag(codes[4]),
                        codes[5]);
}

}  // namespace saa1057
