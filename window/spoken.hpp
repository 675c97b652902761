#pragma once
// What a screen reader says for each control: a name and a description. The captions on
// screen stay as they are; these say what the short ones mean.

#include <string>
#include <vector>

#include "description.hpp"

namespace window {

struct Spoken {
    Control control;
    std::string name;
    std::string description;  // UTF-8
};

// The controls that have something to say, in the window's order.
std::vector<Spoken> spokenTexts();

}  // namespace window
