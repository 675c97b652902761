#include "error_advice.hpp"

#include <cstring>

#include "quoting.hpp"

namespace saa1057 {

std::string ErrorAdvice::message(std::string_view thing, int error) const {
    for (const Remedy& remedy : known) {
        if (remedy.error == error) {
            return failure(thing, remedy.reason.empty() ? std::strerror(error) : remedy.reason, remedy.advice);
        }
    }
    return failure(thing, failing + ": " + std::strerror(error), otherwise);
}

}  // namespace saa1057
