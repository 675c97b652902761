#pragma once
// A system's error turned into the operator's message, in one shape for every port: the errors
// a port knows, each with its reason and what to do about it, and what any other error gets.

#include <string>
#include <string_view>
#include <vector>

namespace saa1057 {

struct Remedy {
    int error;           // an errno, or an end of its own that the port's seam reports
    std::string reason;  // empty: the system's own words for the error
    std::string advice;  // what the operator can do
};

struct ErrorAdvice {
    std::vector<Remedy> known;
    std::string failing;    // any other error's reason, before the system's words: "cannot be opened"
    std::string otherwise;  // what to do about any other error

    // "THING: REASON. ADVICE", the thing named by the quoting rule.
    std::string message(std::string_view thing, int error) const;
};

}  // namespace saa1057
