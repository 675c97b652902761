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

std::int32_t moved(Control bar, std::int32_t value, BarMove move) {
    const Bar& steps = *describe(bar).traits.bar;
    const auto within = [&steps](std::int32_t v) { return std::clamp(v, steps.range.lowest, steps.range.highest); };
    switch (move) {
        case BarMove::ArrowLess:
            return within(value - steps.arrowStep);
        case BarMove::ArrowMore:
            return within(value + steps.arrowStep);
        case BarMove::PageLess:
            return within(value - steps.pageStep);
        case BarMove::PageMore:
            return within(value + steps.pageStep);
        case BarMove::Lowest:
            return steps.range.lowest;
        case BarMove::Highest:
            break;
    }
    return steps.range.highest;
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
