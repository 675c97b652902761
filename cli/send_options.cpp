#include "send_options.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <map>
#include <set>

#include "system_port.hpp"
#include "word_b_fields.hpp"
#include "words.hpp"

namespace saa1057::cli {
namespace {

constexpr std::int32_t kMinDelay = 50;
constexpr std::int32_t kMaxDelay = 1000;

std::optional<std::int32_t> wholeNumber(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::int32_t numberIn(const std::string& option, const std::string& text, std::int32_t low,
                      std::int32_t high, const char* what) {
    const auto value = wholeNumber(text);
    if (!value || *value < low || *value > high) {
        throw UsageError(option + " " + text + ": " + what + " must be a whole number from " +
                         std::to_string(low) + " to " + std::to_string(high));
    }
    return *value;
}

std::string ratioOfMHzOption(const std::string& text) {
    const auto ratio = ratioOfMHz(text);
    if (!ratio || *ratio < kMinRatio || *ratio > kMaxRatio) {
        throw UsageError("--mhz " + text + ": the frequency must be on the 10 kHz grid from " +
                         mhzText(kMinRatio) + " to " + mhzText(kMaxRatio) + " MHz (such as 98.2)");
    }
    return converD_B(*ratio);
}

void checkWordB(const std::string& text) {
    const bool bits = text.size() == kWordLength &&
                      std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '1'; });
    if (!bits) {
        throw UsageError("--word-b " + text + ": word B must be " + std::to_string(kWordLength) +
                         " characters, each 0 or 1");
    }
    if (std::any_of(kWordBFixedOnes.begin(), kWordBFixedOnes.end(),
                    [&text](std::size_t bit) { return text[bit] != '1'; })) {
        throw UsageError("--word-b " + text +
                         ": word B starts with 11 and has 1 at bit 8 (this tool drives the chip "
                         "in FM)");
    }
}

std::string choicesOf(const WordBField& field) {
    std::string list;
    for (const FieldChoice& choice : field.choices) {
        list += (list.empty() ? "" : ", ") + ('"' + std::string(choice.word) + '"');
    }
    return list;
}

// Reads the arguments one by one; each option knows how to take its value.
class Parser {
public:
    SendCommand run(const std::vector<std::string>& arguments) {
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            take(arguments, i);
        }
        return finish();
    }

private:
    using Handler = std::function<void(const std::string& option, const std::string& value)>;

    void take(const std::vector<std::string>& arguments, std::size_t& i) {
        std::string option = arguments[i];
        std::optional<std::string> value;
        if (const auto equals = option.find('='); option.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option.resize(equals);
        }
        const auto flag = flags_.find(option);
        const auto valued = valued_.find(option);
        if (flag == flags_.end() && valued == valued_.end()) {
            throw UsageError(option.rfind("-", 0) == 0 ? "unknown option " + option
                                                        : "unexpected argument " + option);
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
            throw UsageError("give only one of --port, --simulate and --trace");
        }
        targetSet_ = true;
        command_.target = target;
    }

    void setWordA(const std::string& word) {
        if (command_.wordA) {
            throw UsageError("give --ratio or --mhz, not both");
        }
        command_.wordA = word;
    }

    void setField(const WordBField& field, const std::string& option, const std::string& value) {
        const auto choice = choiceOf(field, value);
        if (!choice) {
            throw UsageError(option + " " + value + ": not a setting; one of " + choicesOf(field));
        }
        codes_[static_cast<std::size_t>(&field - wordBFields().data())] = choice->code;
        namedSettings_ = true;
    }

    SendCommand finish() {
        if (namedSettings_ && command_.wordB) {
            throw UsageError("give --word-b or named word B settings, not both");
        }
        if (namedSettings_) {
            command_.wordB = wordBOf(codes_);
        }
        if (!command_.help && !command_.version && !command_.wordA && !command_.wordB) {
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
    bool namedSettings_ = false;
    std::array<std::string, kWordBFieldCount> codes_ = [] {
        std::array<std::string, kWordBFieldCount> codes;
        for (std::size_t f = 0; f < kWordBFieldCount; ++f) {
            codes[f] = std::string(wordBFields()[f].choices.front().code);
        }
        return codes;
    }();
    std::set<std::string> seen_;
    std::map<std::string, std::function<void()>> flags_{
        {"--simulate", [this] { setTarget(Target::Simulate); }},
        {"--trace", [this] { setTarget(Target::Trace); }},
        {"--help", [this] { command_.help = true; }},
        {"--version", [this] { command_.version = true; }},
    };
    std::map<std::string, Valued> valued_ = [this] {
        std::map<std::string, Valued> options{
            {"--ratio", {"a ratio from 7370 to 13070",
                         [this](const std::string& o, const std::string& v) {
                             setWordA(converD_B(numberIn(o, v, kMinRatio, kMaxRatio, "the ratio")));
                         }}},
            {"--mhz", {"a frequency in MHz on the 10 kHz grid, such as 98.2",
                       [this](const std::string&, const std::string& v) { setWordA(ratioOfMHzOption(v)); }}},
            {"--word-b", {"16 characters of 0 and 1",
                          [this](const std::string&, const std::string& v) {
                              checkWordB(v);
                              command_.wordB = v;
                          }}},
            {"--delay", {"a bus speed from 50 to 1000",
                         [this](const std::string& o, const std::string& v) {
                             command_.delay = numberIn(o, v, kMinDelay, kMaxDelay, "the bus speed");
                         }}},
            {"--port", {"a ppdev device such as /dev/parport1",
                        [this](const std::string&, const std::string& v) {
                            setTarget(Target::Port);
                            command_.device = v;
                        }}},
        };
        for (const WordBField& field : wordBFields()) {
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

std::optional<std::int32_t> ratioOfMHz(const std::string& text) {
    const auto point = text.find('.');
    const std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    const auto digits = [](const std::string& part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || whole.size() > 4 || !digits(whole) || !digits(fraction) ||
        (point != std::string::npos && fraction.empty())) {
        return std::nullopt;
    }
    while (fraction.size() > 2 && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (fraction.size() > 2) {
        return std::nullopt;  // finer than 10 kHz
    }
    fraction.resize(2, '0');
    return *wholeNumber(whole) * 100 + *wholeNumber(fraction);
}

SendCommand parseSendArguments(const std::vector<std::string>& arguments) {
    return Parser().run(arguments);
}

std::string sendUsage() {
    std::string settings;
    for (const WordBField& field : wordBFields()) {
        settings += "  --" + std::string(field.key) + " WORD\n      " + choicesOf(field) + "\n";
    }
    return "Usage: saa1057-send [word A] [word B] [--delay D] [--port DEVICE | --simulate | --trace]\n"
           "Sends word A and then word B to an SAA1057 on a parallel port.\n\n"
           "Word A, one of:\n"
           "  --ratio N       the division ratio, 7370 to 13070\n"
           "  --mhz F         the frequency in MHz on the 10 kHz grid, 73.7 to 130.7\n\n"
           "Word B, either all 16 bits or named settings (the others as after start-up):\n"
           "  --word-b BITS   16 characters of 0 and 1, such as 1100000100000000\n" +
           settings +
           "\nBus and port:\n"
           "  --delay D       bus speed, 50 (fastest) to 1000; default 100\n"
           "  --port DEVICE   the port; default " + std::string(kDefaultDevice) + "\n"
           "  --simulate      send to the virtual chip and print what it decoded\n"
           "  --trace         print every port write (address value) and send nothing\n"
           "  --help, --version\n\n"
           "Exit status: 0 sent, 1 the port failed, 2 bad arguments.\n";
}

}  // namespace saa1057::cli
