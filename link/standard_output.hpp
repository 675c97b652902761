#pragma once
// As the standard tools do: output that did not reach its file is a failure of the program.

#include <optional>
#include <string>

namespace saa1057 {

// Flushes standard output; when anything written to it was lost, the message to say on
// standard error after the program's name ("write error: " and the system's reason).
std::optional<std::string> standardOutputLost();

}  // namespace saa1057
