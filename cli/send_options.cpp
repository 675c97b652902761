#include "send_options.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>

#include "frequency.hpp"
#include "shown.hpp"
#include "system_port.hpp"
#include "words.hpp"

namespace saa1057::cli {
namespace {

std::int32_t numberIn(const std::string& option, const std::string& text, Range range,
                      const char* what) {
    std::int32_t value = 0;
    if (!readWholeNumber(text, value) || !range.holds(value)) {
        throw UsageError(option + " " + quoted(text) + ": " + wholeNumberRule(what, range));
    }
    return value;
}

std::int32_t ratioOf(const std::string& option, const ParsedRatio& parsed, const std::string& text) {
    if (!parsed) {
        throw UsageError(option + " " + quoted(text) + ": " + parsed.problem);
    }
    return parsed.ratio;
}

void checkWordB(const std::string& text) {
    const bool bits = text.size() == kWordLength &&
                      std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '1'; });
    if (!bits) {
        throw UsageError("--word-b " + quoted(text) + ": word B must be " +
                         std::to_string(kWordLength) + " characters, each 0 or 1");
    }
    if (wrongFixedBit(text)) {
        throw UsageError("--word-b " + quoted(text) + ": word B must have " + fixedBitsText() +
                         ", counting from 1 at the left (the two kind bits and the FM bit)");
    }
}

std::string choicesOf(const WordBField& field) {
    std::string list;
    for (const WordBChoice& choice : field.choices) {
        list += (list.empty() ? "" : ", ") + ('"' + std::string(choice.word) + '"');
    }
    return list;
}

// TEXT in lines of at most kHelpWidth characters, each indented as an option's description.
std::string described(const std::string& text) {
    constexpr std::size_t kHelpWidth = 80;
    const std::string indent(18, ' ');
    std::string lines;
    std::string line = indent;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = std::min(text.find(' ', from), text.size());
        const std::string word = text.substr(from, end - from);
        if (line.size() > indent.size() && line.size() + 1 + word.size() > kHelpWidth) {
            lines += line + "\n";
            line = indent;
        }
        line += (line.size() > indent.size() ? " " : "") + word;
        from = end + 1;
    }
    return lines + line + "\n";
}

std::string rangeText(Range range) {
    return std::to_string(range.lowest) + " to " + std::to_string(range.highest);
}

// Reads the arguments one by one; each option knows how to take its value.
class Parser {
public:
    SendCommand run(const std::vector<std::string>& arguments) {
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            take(arguments, i);
        }
        return done();
    }

private:
    using Handler = std::function<void(const std::string& option, const std::string& value)>;

    void take(const std::vector<std::string>& arguments, std::size_t& i) {
        std::string option = arguments[i];
        if (option == "--" && !optionsEnded_) {
            optionsEnded_ = true;  // as everywhere: what follows is no option
            return;
        }
        if (optionsEnded_) {
            throw UsageError("unexpected argument " + quoted(option));
        }
        std::optional<std::string> value;
        if (const auto equals = option.find('='); option.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option.resize(equals);
        }
        const auto flag = flags_.find(option);
        const auto valued = valued_.find(option);
        if (flag == flags_.end() && valued == valued_.end()) {
            throw UsageError(option.rfind("-", 0) == 0 ? "unknown option " + quoted(option)
                                                        : "unexpected argument " + quoted(option));
        }
        if (!seen_.insert(option).second) {
            throw UsageError(option + " is given twice");
        }
        if (flag != flags_.end()) {
            if (value) {
                throw UsageError(option + " takes no value");
            }
            flag->second();
            return;
        }
        if (!value) {
            if (i + 1 >= arguments.size() || arguments[i + 1].rfind("--", 0) == 0) {
                throw UsageError(option + " needs a value: " + valued->second.needs);
            }
            value = arguments[++i];
        }
        valued->second.handle(option, *value);
    }

    void setTarget(Target target) {
        if (targetSet_) {
            throw UsageError("give only one of --port, --gpio, --simulate and --trace");
        }
        targetSet_ = true;
        command_.target = target;
    }

    void setRatio(std::int32_t ratio) {
        if (command_.ratio) {
            throw UsageError("give --ratio or --mhz, not both");
        }
        command_.ratio = ratio;
    }

    void setField(const WordBField& field, const std::string& option, const std::string& value) {
        const auto choice = choiceOf(field, value);
        if (!choice) {
            throw UsageError(option + " " + quoted(value) + ": not a setting; one of " +
                             choicesOf(field));
        }
        if (!command_.choices) {
            command_.choices = startChoices();  // the settings not named stay as at start-up
        }
        (*command_.choices)[static_cast<std::size_t>(&field - kWordBFields.data())] = *choice;
    }

    SendCommand done() {
        if (command_.choices && command_.wordBBits) {
            throw UsageError("give --word-b or named word B settings, not both");
        }
        if (!command_.help && !command_.version && !command_.ratio && !command_.wordB()) {
            throw UsageError("nothing to send: give --ratio, --mhz, --word-b or a word B setting");
        }
        return command_;
    }

    struct Valued {
        std::string needs;
        Handler handle;
    };

    SendCommand command_ = [] {
        SendCommand command;
        command.device = kDefaultDevice;
        return command;
    }();
    bool targetSet_ = false;
    bool optionsEnded_ = false;
    std::set<std::string> seen_;
    std::map<std::string, std::function<void()>> flags_{
        {"--simulate", [this] { setTarget(Target::Simulate); }},
        {"--trace", [this] { setTarget(Target::Trace); }},
        {"--help", [this] { command_.help = true; }},
        {"-h", [this] { command_.help = true; }},
        {"--version", [this] { command_.version = true; }},
    };
    std::map<std::string, Valued> valued_ = [this] {
        std::map<std::string, Valued> options{
            {"--ratio", {"a ratio from " + rangeText(kRatioRange),
                         [this](const std::string& o, const std::string& v) {
                             setRatio(ratioOf(o, ratioOfRatioText(v), v));
                         }}},
            {"--mhz", {"a frequency in MHz on the 10 kHz grid, such as 98.2",
                       [this](const std::string& o, const std::string& v) {
                           setRatio(ratioOf(o, ratioOfMHzText(v), v));
                       }}},
            {"--word-b", {std::to_string(kWordLength) + " characters of 0 and 1",
                          [this](const std::string&, const std::string& v) {
                              checkWordB(v);
                              command_.wordBBits = v;
                          }}},
            {"--delay", {"a bus speed from " + rangeText(kBusSpeedRange),
                         [this](const std::string& o, const std::string& v) {
                             command_.delay = numberIn(o, v, kBusSpeedRange, "the bus speed");
                         }}},
            {"--port", {kPortNeeds,
                        [this](const std::string& o, const std::string& v) {
                            if (v.empty()) {  // no device by that name: a missing value
                                throw UsageError(o + " needs a value: " + kPortNeeds);
                            }
                            if (const auto problem = unusableDevice(v)) {
                                throw UsageError(o + " " + quoted(v) + ": " + *problem);
                            }
                            setTarget(Target::Port);
                            command_.device = v;
                        }}},
            {"--gpio", {std::string("the chip and its lines, ") + kGpioLinesForm,
                        [this](const std::string& o, const std::string& v) {
                            setTarget(Target::Port);
                            try {
                                command_.gpio = parseGpioLines(v);
                            } catch (const GpioLinesError& error) {
                                throw UsageError(o + " " + quoted(v) + ": " + error.what());
                            }
                        }}},
        };
        for (const WordBField& field : kWordBFields) {
            options.emplace("--" + std::string(field.key),
                            Valued{"one of " + choicesOf(field),
                                   [this, &field](const std::string& o, const std::string& v) {
                                       setField(field, o, v);
                                   }});
        }
        return options;
    }();
};

}  // namespace

std::optional<std::string> SendCommand::wordB() const {
    if (choices) {
        return composeWordB(*choices);
    }
    return wordBBits;
}

SendCommand parseSendArguments(const std::vector<std::string>& arguments) {
    return Parser().run(arguments);
}

std::string sendUsage() {
    std::string settings;
    for (const WordBField& field : kWordBFields) {
        settings += "  --" + std::string(field.key) + " WORD\n      " + choicesOf(field) + "\n";
    }
    return "Usage: saa1057-send [word A] [word B] [--delay D]\n"
           "                    [--port DEVICE | --gpio CHIP:CLOCK,DATA,ENABLE | --simulate | --trace]\n"
           "Sends word A and then word B to an SAA1057 on a parallel port or on GPIO lines.\n\n"
           "Word A, one of:\n"
           "  --ratio N       the division ratio, " + rangeText(kRatioRange) + "\n"
           "  --mhz F         the frequency in MHz on the 10 kHz grid, " + mhzText(kRatioRange.lowest) +
           " to " + mhzText(kRatioRange.highest) + "\n\n"
           "Word B, either all 16 bits or named settings (the others as after start-up):\n"
           "  --word-b BITS   16 characters of 0 and 1, such as " + composeWordB(startChoices()) + "\n" +
           settings +
           "\nBus and port:\n"
           "  --delay D       bus speed, " + std::to_string(kBusSpeedRange.lowest) + " (fastest) to " +
           std::to_string(kBusSpeedRange.highest) + "; default " + std::to_string(kStartBusSpeed) + "\n"
           "  --port DEVICE   the port; default " + std::string(kDefaultDevice) + "\n"
           "  --gpio CHIP:CLOCK,DATA,ENABLE\n"
           "                  Linux GPIO lines instead: CHIP is a path, a gpiochipN name or a\n"
           "                  chip label, each line an offset or a line name, a leading ! for\n"
           "                  an active-low line: gpiochip0:GPIO17,GPIO27,GPIO22\n" +
           described(kGpioLineRule) +
           "  --simulate      send to the virtual chip and print what it decoded\n"
           "  --trace         print every port write (address value) and send nothing\n"
           "  -h, --help      print this help and exit\n"
           "  --version       print the version and exit\n\n"
           "Exit status: 0 sent, 1 the port or the output failed, 2 bad arguments.\n";
}

}  // namespace saa1057::cli
