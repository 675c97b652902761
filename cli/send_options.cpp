#include "send_options.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>


#include "frequency.hpp"
#include "quoting.hpp"
#include "system_port.hpp"
#ifdef _WIN32
#include "windows_text.hpp"
#endif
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

template <class T>
T valueOf(const std::string& option, const Parsed<T>& parsed, const std::string& text) {
    if (!parsed) {
        throw UsageError(option + " " + quoted(text) + ": " + parsed.problem);
    }
    return parsed.value;
}

constexpr const char* kOneWordA = "give one of --ratio, --mhz, --sweep, --sweep-ratio and --list";
constexpr const char* kListNeeds = "a file with one frequency or ratio a line, or - for standard input";
// Far more than the lines of any band plan; a device that never ends is no list.
constexpr std::size_t kLongestList = 1 << 20;

// The arguments are UTF-8 everywhere; Windows opens a file by a name in any script only through
// its wide name.
std::FILE* openToRead(const std::string& path) {
#ifdef _WIN32
    return _wfopen(wideText(path).c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

// The whole of a list file, or of standard input for "-".
std::string textOfList(const std::string& option, const std::string& path) {
    const auto refused = [&](const std::string& reason) {
        // The path whole, as far as a file name can go: the operator needs to see which file.
        return UsageError(option + " " + quoted(path, kLongestPlain) + ": " + reason + "; give " + kListNeeds);
    };
    std::FILE* file = path == "-" ? stdin : openToRead(path);
    if (file == nullptr) {
        throw refused(std::string("cannot open it: ") + std::strerror(errno));
    }
    std::string text;
    char buffer[4096];
    while (text.size() <= kLongestList) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
        if (got == 0) {
            break;
        }
        text.append(buffer, got);
    }
    const int error = std::ferror(file) ? errno : 0;
    if (file != stdin) {
        std::fclose(file);
    }
    if (error != 0) {
        throw refused(std::string("cannot read it: ") + std::strerror(error));
    }
    if (text.size() > kLongestList) {
        throw refused("longer than " + std::to_string(kLongestList / 1024) + " KiB");
    }
    return text;
}

// TEXT in lines of at most kHelpWidth characters, each indented as an option's description, or
// by `indentWidth`; a number keeps its unit ("10 kHz") on its line.
std::string described(const std::string& text, std::size_t indentWidth = 18) {
    constexpr std::size_t kHelpWidth = 80;
    const std::string indent(indentWidth, ' ');
    const auto unitAt = [&text](std::size_t at) { return text.compare(at, 4, " kHz") == 0 || text.compare(at, 4, " MHz") == 0; };
    std::string lines;
    std::string line = indent;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = std::min(text.find(' ', from), text.size());
        if (end < text.size() && unitAt(end)) {
            end = std::min(text.find(' ', end + 1), text.size());
        }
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

// "73.7 to 130.7 on 10 kHz"
std::string mhzRangeOn(const Grid& grid) {
    return mhzText(kRatioRange.lowest, grid) + " to " + mhzText(kRatioRange.highest, grid) + " on " + stepName(grid);
}

// What REFH does to the frequency, and which grid this program reads MHz on.
std::string gridNote() {
    const WordBField& refh = fieldOf(Setting::REFH);
    const Grid& high = kGrids.back();
    return described("REFH and the frequency: the chip tunes in steps of ten times its reference, " +
                         stepName(kGrids.front()) + " on the " + referenceName(kGrids.front()) + " reference and " +
                         stepName(high) + " on " + referenceName(high) +
                         ", and keeps the reference of the last word B it was sent. --mhz, --sweep and --list "
                         "read MHz on the grid of the reference that word B in the same command sets (--" +
                         std::string(refh.key) + " " + std::string(refh.choices.back().word) +
                         ", or --word-b with bit " + std::to_string(refh.position + 1) + " at " +
                         std::string(refh.choices.back().code) + "), else on the " + stepName(kStartGrid) +
                         " grid. Word A goes first: the chip is on the new grid once word B has followed.",
                     0);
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
            throw UsageError("give only one of --port, --gpio, --serial, --simulate and --trace");
        }
        targetSet_ = true;
        command_.target = target;
    }

    void setPort(const std::string& option, const std::string& value) {
        setTarget(Target::Port);
        try {
            readPortOption(option.substr(2), value, command_.port);
        } catch (const PortOptionError& error) {
            throw UsageError(option + (error.missing ? " " : " " + quoted(value) + ": ") + error.what());
        }
    }

    void setRatio(std::int32_t ratio) {
        if (command_.ratio) {
            throw UsageError("give --ratio or --mhz, not both");
        }
        if (command_.sweep) {
            throw UsageError(kOneWordA);
        }
        command_.ratio = ratio;
    }

    void setSweep(std::vector<std::int32_t> ratios) {
        if (command_.ratio || command_.sweep) {
            throw UsageError(kOneWordA);
        }
        command_.sweep = SweepPlan{std::move(ratios)};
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

    // An option that only a sweep reads.
    void forSweep(const std::string& option) {
        sweepOptions_.push_back(option);
    }

    SendCommand done() {
        if (command_.choices && command_.wordBBits) {
            throw UsageError("give --word-b or named word B settings, not both");
        }
        if (onTheGrid_) {
            onTheGrid_(command_.grid());  // once the whole word B is known, wherever it was given
        }
        if (command_.sweep) {
            command_.sweep->dwell = sweep_.dwell;
            command_.sweep->passes = sweep_.passes;
            command_.sweep->backAndForth = sweep_.backAndForth;
        } else if (!sweepOptions_.empty() && !answersAlone()) {
            throw UsageError(sweepOptions_.front() + " is for a sweep: give --sweep, --sweep-ratio or --list too");
        }
        if (!answersAlone() && !command_.ratio && !command_.sweep && !command_.wordB()) {
            throw UsageError("nothing to send: give --ratio, --mhz, --sweep, --sweep-ratio, --list, --word-b "
                             "or a word B setting");
        }
        return command_;
    }

    // --help, --version and --ports answer without sending.
    bool answersAlone() const { return command_.help || command_.version || command_.listPorts; }

    struct Valued {
        std::string needs;
        Handler handle;
    };

    SendCommand command_;
    SweepPlan sweep_;  // the dwell, the passes and the turns, whichever option comes first
    std::vector<std::string> sweepOptions_;
    std::function<void(const Grid&)> onTheGrid_;  // reads the MHz of --mhz or --sweep
    bool targetSet_ = false;
    bool optionsEnded_ = false;
    std::set<std::string> seen_;
    std::map<std::string, std::function<void()>> flags_{
        {"--simulate", [this] { setTarget(Target::Simulate); }},
        {"--trace", [this] { setTarget(Target::Trace); }},
        {"--help", [this] { command_.help = true; }},
        {"-h", [this] { command_.help = true; }},
        {"-?", [this] { command_.help = true; }},  // as Windows programs take them
        {"/?", [this] { command_.help = true; }},
        {"--version", [this] { command_.version = true; }},
        {"--ports", [this] { command_.listPorts = true; }},
        {"--back-and-forth", [this] {
             forSweep("--back-and-forth");
             sweep_.backAndForth = true;
         }},
    };
    std::map<std::string, Valued> valued_ = [this] {
        std::map<std::string, Valued> options{
            {"--ratio", {"a ratio from " + rangeText(kRatioRange),
                         [this](const std::string& o, const std::string& v) {
                             setRatio(ratioOf(o, ratioOfRatioText(v), v));
                         }}},
            {"--mhz", {"a frequency in MHz, such as 98.2",
                       [this](const std::string& o, const std::string& v) {
                           setRatio(0);
                           onTheGrid_ = [this, o, v](const Grid& grid) {
                               command_.ratio = ratioOf(o, ratioOfMHzText(v, grid), v);
                           };
                       }}},
            {"--sweep", {"START:STOP:STEP in MHz, such as 87.5:108:0.1",
                         [this](const std::string& o, const std::string& v) {
                             setSweep({});
                             onTheGrid_ = [this, o, v](const Grid& grid) {
                                 command_.sweep->ratios = valueOf(o, sweepOfMHzText(v, grid), v);
                             };
                         }}},
            {"--sweep-ratio", {"START:STOP:STEP in ratios, such as 8750:10800:10",
                               [this](const std::string& o, const std::string& v) {
                                   setSweep(valueOf(o, sweepOfRatioText(v), v));
                               }}},
            {"--list", {kListNeeds,
                        [this](const std::string&, const std::string& v) {
                            setSweep({});  // its ratios once the file is read
                            command_.listFile = v;
                        }}},
            {"--dwell", {"a time in ms or s, such as 50ms or 2s",
                         [this](const std::string& o, const std::string& v) {
                             forSweep(o);
                             sweep_.dwell = valueOf(o, dwellOfText(v), v);
                         }}},
            {"--repeat", {"a number of passes, or forever",
                          [this](const std::string& o, const std::string& v) {
                              forSweep(o);
                              sweep_.passes = valueOf(o, passesOfText(v), v);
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
            {"--port", {kPortNeeds, [this](const std::string& o, const std::string& v) { setPort(o, v); }}},
            {"--gpio", {std::string("the chip and its lines, ") + kGpioLinesForm,
                        [this](const std::string& o, const std::string& v) { setPort(o, v); }}},
            {"--serial", {std::string("the serial port and its lines, ") + kSerialLinesForm,
                          [this](const std::string& o, const std::string& v) { setPort(o, v); }}},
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

Grid SendCommand::grid() const {
    const auto word = wordB();
    return word ? gridOfWordB(*word) : kStartGrid;
}

SendCommand parseSendArguments(const std::vector<std::string>& arguments) {
    return Parser().run(arguments);
}

void readList(SendCommand& command) {
    if (command.listFile && !command.help && !command.version) {
        const std::string option = "--list";
        command.sweep->ratios = valueOf(option, listOfText(textOfList(option, *command.listFile), command.grid()), *command.listFile);
    }
}

std::string sendUsage() {
    std::string settings;
    for (const WordBField& field : kWordBFields) {
        settings += "  --" + std::string(field.key) + " WORD\n      " + choicesOf(field) + "\n";
    }
    return std::string("Usage: saa1057-send [word A | sweep] [word B] [--delay D]\n"
                       "                    [--port DEVICE | --gpio ") + kGpioLinesForm + " |\n"
           "                     --serial " + kSerialLinesForm + " | --simulate | --trace]\n"
           "Sends word A and then word B to an SAA1057 on a parallel port, on GPIO lines or on a serial\n"
           "port's lines.\n\n"
           "Word A, one of:\n"
           "  --ratio N       the division ratio, " + rangeText(kRatioRange) + "\n"
           "  --mhz F         the frequency in MHz on the chip's grid (see REFH below), from\n" +
           described(mhzRangeOn(kGrids.front()) + ", " + mhzRangeOn(kGrids.back())) + "\n"
           "Sweep instead of word A, a whole frame for each ratio (word B, if given, goes first):\n"
           "  --sweep START:STOP:STEP\n"
           "                  in MHz on the grid, such as 87.5:108:0.1; downwards when STOP\n"
           "                  is below START; STOP is the last frame when a step lands on it\n"
           "  --sweep-ratio START:STOP:STEP\n"
           "                  the same in ratios, such as 8750:10800:10\n"
           "  --list FILE     one frequency in MHz or ratio a line, # starts a comment; - reads\n"
           "                  standard input\n"
           "  --dwell TIME    the wait after each frame, from its end, in ms or s (50ms, 2s), up to\n"
           "                  " + std::to_string(kLongestDwell.count() / 1000) + "s; default 0\n"
           "  --repeat N      the passes, 1 to " + std::to_string(kMostPasses) + " (default 1); until Ctrl-C ends it, the word\n"
           "                  \"" + std::string(kForever) + "\"\n"
           "  --back-and-forth\n"
           "                  every other pass backwards, the turn sent once\n\n"
           "Word B, either all 16 bits or named settings (the others as after start-up):\n"
           "  --word-b BITS   16 characters of 0 and 1, such as " + composeWordB(startChoices()) + "\n" +
           settings + "\n" + gridNote() +
           "\nBus and port:\n"
           "  --delay D       bus speed, " + std::to_string(kBusSpeedRange.lowest) + " (fastest) to " +
           std::to_string(kBusSpeedRange.highest) + "; default " + std::to_string(kStartBusSpeed) + "\n"
           "  --port DEVICE   the port; default " + std::string(kDefaultDevice) + "\n"
           "  --gpio " + kGpioLinesForm + "\n" +
           described(std::string("Linux GPIO lines instead: ") + kGpioLinesParts + ": " + kGpioLinesExample + ".") +
           described(kGpioLineRule) +
           "  --serial " + kSerialLinesForm + "\n" +
           described(std::string("A serial port's DTR, RTS and TXD instead: ") + kSerialLinesParts + ": " +
                     kSerialLinesExample) +
           "  --simulate      send to the virtual chip and print what it decoded\n"
           "  --trace         print every port write (address value) and send nothing\n"
           "  --ports         list the parallel ports, GPIO chips and serial ports here, and exit\n"
           "  -h, --help      print this help and exit\n"
           "  --version       print the version and exit\n\n"
           "Exit status: 0 sent, 1 the port or the output failed, 2 bad arguments, 128+N stopped by signal N.\n";
}

}  // namespace saa1057::cli
