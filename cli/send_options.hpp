#pragma once
// What saa1057-send is asked to do, read from its arguments.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bus.hpp"
#include "frequency.hpp"
#include "system_port.hpp"
#include "sweep.hpp"
#include "word_b.hpp"

namespace saa1057::cli {

// A bad argument. The text names the value and what is allowed.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Target { Port, Simulate, Trace };

struct SendCommand {
    std::optional<std::int32_t> ratio;        // word A
    std::optional<SweepPlan> sweep;           // word A stepped through many ratios instead
    std::optional<std::string> listFile;      // where the sweep's ratios are, "-" for standard input
    std::optional<WordBChoices> choices;      // word B from named settings
    std::optional<std::string> wordBBits;     // word B as 16 bits
    std::int32_t delay = kStartBusSpeed;
    Target target = Target::Port;
    PortChoice port;  // the parallel port, GPIO lines or a serial port
    bool help = false;
    bool listPorts = false;  // --ports: what this machine can drive
    bool version = false;

    // The word B this command sends, if any.
    std::optional<std::string> wordB() const;
    // The grid its MHz are read on: that of the reference its word B sets, else the start-up's.
    // The chip keeps the reference of the last word B it was sent; this command cannot know it.
    Grid grid() const;
};

// Reads only the arguments; a list file is read by readList.
SendCommand parseSendArguments(const std::vector<std::string>& arguments);
// The ratios of the command's list file, if it has one; UsageError for a file that cannot be
// read or a bad line, before anything is sent.
void readList(SendCommand& command);

std::string sendUsage();

}  // namespace saa1057::cli
