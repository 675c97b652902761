#pragma once
// What saa1057-send is asked to do, read from its arguments.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace saa1057::cli {

// A bad argument. The text names the value and what is allowed.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Target { Port, Simulate, Trace };

struct SendCommand {
    std::optional<std::string> wordA;
    std::optional<std::string> wordB;
    std::int32_t delay = 100;
    Target target = Target::Port;
    std::string device;
    bool help = false;
    bool version = false;
};

SendCommand parseSendArguments(const std::vector<std::string>& arguments);

std::string sendUsage();

// 98.2 -> 9820: a frequency on the 10 kHz grid, read as written, never through a float.
std::optional<std::int32_t> ratioOfMHz(const std::string& text);

}  // namespace saa1057::cli
