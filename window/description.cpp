#include "description.hpp"

#include <algorithm>

namespace window {

std::optional<Control> controlNamed(std::string_view name) {
    const auto* found = std::find_if(kControls.begin(), kControls.end(),
                                     [name](const ControlDescription& c) { return c.name == name; });
    if (found == kControls.end()) {
        return std::nullopt;
    }
    return found->control;
}

std::vector<std::string_view> items(Control control) {
    const ControlDescription& description = describe(control);
    std::vector<std::string_view> texts;
    if (description.kind == Kind::ListBox) {
        for (const saa1057::WordBChoice& choice : saa1057::fieldOf(*description.traits.setting).choices) {
            texts.push_back(choice.text);
        }
    }
    return texts;
}

}  // namespace window
