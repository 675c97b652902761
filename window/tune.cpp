#include "tune.hpp"

#include "quoting.hpp"

namespace window {

std::string presentTuning(TuneUnit unit, std::int32_t ratio, const saa1057::Grid& grid,
                          std::string_view decimalSeparator) {
    return unit == TuneUnit::MHz ? saa1057::frequencyText(ratio, grid, decimalSeparator) : std::to_string(ratio);
}

saa1057::ParsedRatio readTuning(TuneUnit unit, std::string_view typed, const saa1057::Grid& grid,
                                std::string_view decimalSeparator) {
    constexpr std::string_view kSpaces = " \t\n\v\f\r";
    const std::size_t first = typed.find_first_not_of(kSpaces);
    typed = first == std::string_view::npos ? std::string_view{}
                                            : typed.substr(first, typed.find_last_not_of(kSpaces) - first + 1);
    saa1057::ParsedRatio parsed =
        unit == TuneUnit::MHz ? saa1057::ratioOfMHzText(typed, grid, decimalSeparator) : saa1057::ratioOfRatioText(typed);
    if (!parsed) {
        // Quoted and cut, as the sender repeats a value: typing is outside text, of any length.
        parsed.problem = (typed.empty() ? std::string("Nothing typed") : saa1057::quoted(typed)) + ": " + parsed.problem;
    }
    return parsed;
}

}  // namespace window
