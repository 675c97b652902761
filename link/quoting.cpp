#include "quoting.hpp"

#include <algorithm>

namespace saa1057 {

bool printable(char c) {
    return c >= 0x20 && c <= 0x7E;
}

namespace {

// The length of the UTF-8 sequence at `at` that encodes a character a message may show as it
// stands (a letter of any script, a sign), or 0: a byte that is not such a sequence, a control
// character of C1, a line or paragraph separator, or a mark that reorders the text after it.
std::size_t shownCharacter(std::string_view value, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(value[at + i]); };
    const unsigned char lead = byte(0);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > value.size()) {
        return 0;
    }
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3F);
    }
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool wellFormed = code >= kShortest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    const bool control = code < 0xA0 || code == 0x2028 || code == 0x2029 || code == 0x200E || code == 0x200F ||
                         (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
    return wellFormed && !control ? length : 0;
}

}  // namespace

std::string quoted(std::string_view value, std::size_t longest) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    std::size_t shownCharacters = 0;
    std::size_t taken = 0;
    std::size_t characters = 0;  // in the value, a byte shown as \xHH counting as one
    bool cut = false;
    while (taken < value.size()) {
        const char c = value[taken];
        std::size_t bytes = 1;
        std::string piece;
        std::size_t width = 0;
        if (printable(c)) {
            piece = (c == '"' || c == '\\') ? std::string{'\\', c} : std::string{c};
            width = piece.size();
        } else if ((bytes = shownCharacter(value, taken)) != 0) {
            piece = std::string(value.substr(taken, bytes));
            width = 1;
        } else {
            bytes = 1;
            const auto byte = static_cast<unsigned char>(c);
            // Shown, never passed on: an escape sequence in a value must not drive the terminal.
            piece = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
            width = piece.size();
        }
        taken += bytes;
        ++characters;
        // What is shown is bounded, not what is read: a byte written as \xHH takes four.
        if (cut || shownCharacters + width > longest) {
            cut = true;
            continue;
        }
        shown += piece;
        shownCharacters += width;
    }
    shown = '"' + shown + '"';
    if (cut) {
        shown += "... (" + std::to_string(characters) + " characters)";
    }
    return shown;
}

std::string named(std::string_view name, std::size_t longestPlain) {
    const bool plain = !name.empty() && name.size() <= longestPlain &&
                       std::all_of(name.begin(), name.end(), printable);
    return plain ? std::string(name) : quoted(name);
}

std::string failure(std::string_view thing, std::string_view reason, std::string_view advice) {
    return named(thing) + ": " + std::string(reason) + ". " + std::string(advice);
}

}  // namespace saa1057
