#pragma once
// As the standard tools do: output that did not reach its file is a failure of the program.

#include <optional>
#include <string>
#include <string_view>

namespace saa1057 {

// Writes `text` to standard output and flushes it, so that a reader (a pipe, a file followed
// with tail -f) has each frame's lines as the frame goes. False when any of it was lost, now or
// before; the first loss's reason is kept, since a later flush only finds the stream in error.
bool putOnStandardOutput(std::string_view text);

// Flushes standard output; when anything written to it was lost, the message to say on
// standard error after the program's name ("write error on standard output: " and the
// system's reason for the first loss).
std::optional<std::string> standardOutputLost();

}  // namespace saa1057
