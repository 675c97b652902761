#include "quoting.hpp"

#include <algorithm>

namespace saa1057 {

bool printable(char c) {
    return c >= 0x20 && c <= 0x7E;
}

std::string quoted(std::string_view value, std::size_t longest) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    std::size_t taken = 0;
    for (; taken < value.size(); ++taken) {
        const char c = value[taken];
        std::string piece;
        if (!printable(c)) {
            const auto byte = static_cast<unsigned char>(c);
            // Shown, never passed on: an escape sequence in a value must not drive the terminal.
            piece = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        } else {
            piece = (c == '"' || c == '\\') ? std::string{'\\', c} : std::string{c};
        }
        // What is shown is bounded, not what is read: a byte written as \xHH takes four.
        if (shown.size() + piece.size() > longest) {
            break;
        }
        shown += piece;
    }
    shown = '"' + shown + '"';
    if (taken < value.size()) {
        shown += "... (" + std::to_string(value.size()) + " characters)";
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
