#pragma once
// Text that came from outside (an argument, a device name) as a message repeats it: it must
// not drive the terminal, nor fill the screen.

#include <cstddef>
#include <string>
#include <string_view>

namespace saa1057 {

// How much of a value a message repeats: enough to recognise it, never a screenful.
inline constexpr std::size_t kShownLength = 40;

// Printable ASCII: what a message may hold as it stands.
bool printable(char c);

// In double quotes, `"` and `\` escaped and every byte that is not printable ASCII written as
// \xHH, cut where what is shown would pass `longest` characters (the length said after). The
// program's own texts, which need no cut, are quoted with a longest of their size.
std::string quoted(std::string_view value, std::size_t longest = kShownLength);
// Longer than any name a device has (a file name's limit).
inline constexpr std::size_t kLongestPlain = 255;
// A name as it stands when it is plain (not empty, at most longestPlain bytes, printable
// ASCII only), else quoted. A part of a value that the message already quotes is kept to
// kShownLength, so that the message stays short.
std::string named(std::string_view name, std::size_t longestPlain = kLongestPlain);

// The operator's message for a thing that failed: "THING: REASON. ADVICE", the thing named.
std::string failure(std::string_view thing, std::string_view reason, std::string_view advice);

}  // namespace saa1057
