#pragma once
// The text of `--gpio CHIP:CLOCK,DATA,ENABLE`, read into the chip and the three lines it names.
// Pure: nothing is opened here; names and labels are looked up when the port is first written.

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace saa1057 {

// Text that names no chip and lines. The message says what is wrong and what is allowed.
class GpioLinesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bus's lines, in the order the text gives them and the port requests them.
enum class BusLine { Clock, Data, Enable };
inline constexpr std::size_t kBusLineCount = 3;
inline constexpr std::array<const char*, kBusLineCount> kBusLineNames{"clock", "data", "enable"};

struct GpioChipRef {
    enum class Kind { Path, Name, Label };  // /dev/gpiochip0, gpiochip0, pinctrl-bcm2711
    Kind kind;
    std::string text;
};

struct GpioLineRef {
    std::optional<unsigned> offset;  // set when written as a number
    std::string name;                // as written, without the '!'
    bool activeLow = false;          // '!': the interface circuit inverts this line
};

struct GpioLines {
    GpioChipRef chip;
    std::array<GpioLineRef, kBusLineCount> lines;

    const GpioLineRef& line(BusLine which) const { return lines[static_cast<std::size_t>(which)]; }
    // For the operator: "gpiochip0: clock GPIO17, data GPIO27, enable !GPIO22".
    std::string describe() const;
};

inline constexpr const char* kGpioLinesForm = "CHIP:CLOCK,DATA,ENABLE";
// What the form's parts may be, and an example, for the programs' help and messages.
inline constexpr const char* kGpioLinesParts =
    "CHIP is a path, a gpiochipN name or a chip label, each line an offset or a line name, a "
    "leading ! for an active-low line";
inline constexpr const char* kGpioLinesExample = "gpiochip0:GPIO17,GPIO27,GPIO22";
// How a line is written, for the programs' help.
inline constexpr const char* kGpioLineRule =
    "Digits are always an offset; so a line whose name is all digits, holds a : or a , or starts "
    "with ! is given by its offset. Spaces around the commas do not count.";

GpioLines parseGpioLines(const std::string& text);

// The first two bus lines, in bus order, that `same` takes for one line, and their names for
// a message ("the clock and data lines"); none when each has its own.
struct SharedLines {
    std::size_t first;
    std::size_t second;
    std::string text;
};
std::optional<SharedLines> sharedLines(const std::function<bool(std::size_t, std::size_t)>& same);

}  // namespace saa1057
