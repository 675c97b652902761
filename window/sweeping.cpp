#include "sweeping.hpp"

#include "frequency.hpp"
#include "quoting.hpp"

namespace window {
namespace {

using saa1057::ParsedRatio;

std::string boxName(SweepBox box) {
    const std::string_view caption = kSweepBoxCaption[static_cast<std::size_t>(box)];
    return std::string(caption.substr(0, caption.find(' ')));
}

std::string refused(SweepBox box, std::string_view typed, const std::string& problem) {
    return boxName(box) + " " + saa1057::quoted(typed) + ": " + problem;
}

std::string_view typedIn(const SweepTexts& typed, SweepBox box) {
    const std::string_view text = typed[static_cast<std::size_t>(box)];
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

SweepTexts firstSweepTexts(std::string_view decimalSeparator) {
    // The band's edges as written, whatever grid the chip will be on when Start reads them.
    const saa1057::Grid& written = saa1057::kStartGrid;
    return {saa1057::frequencyText(8750, written, decimalSeparator),
            saa1057::frequencyText(10800, written, decimalSeparator),
            saa1057::frequencyText(10, written, decimalSeparator), "200ms", "1"};
}

saa1057::Parsed<saa1057::SweepPlan> readSweep(const SweepTexts& typed, const saa1057::Grid& grid,
                                              std::string_view decimalSeparator) {
    const SweepBox ends[] = {SweepBox::Start, SweepBox::Stop, SweepBox::Step};
    std::int32_t values[std::size(ends)];
    for (std::size_t i = 0; i < std::size(ends); ++i) {
        const std::string_view text = typedIn(typed, ends[i]);
        const ParsedRatio parsed = ends[i] == SweepBox::Step ? saa1057::stepOfMHzText(text, grid, decimalSeparator)
                                                             : saa1057::ratioOfMHzText(text, grid, decimalSeparator);
        if (!parsed) {
            return {{}, refused(ends[i], text, parsed.problem)};
        }
        values[i] = parsed.ratio;
    }
    const auto dwell = saa1057::dwellOfText(typedIn(typed, SweepBox::Dwell));
    if (!dwell) {
        return {{}, refused(SweepBox::Dwell, typedIn(typed, SweepBox::Dwell), dwell.problem)};
    }
    const auto passes = saa1057::passesOfText(typedIn(typed, SweepBox::Repeat));
    if (!passes) {
        return {{}, refused(SweepBox::Repeat, typedIn(typed, SweepBox::Repeat), passes.problem)};
    }
    return {{saa1057::sweepRatios(values[0], values[1], values[2]), dwell.value, passes.value, false}, ""};
}

}  // namespace window
