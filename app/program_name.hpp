#pragma once
// The program's name, as --help, --version and every message on standard error give it.

#include <string>

namespace app {

inline constexpr const char* kProgramName = "saa1057-panel";
inline const std::string kSaidBy = std::string(kProgramName) + ": ";

}  // namespace app
