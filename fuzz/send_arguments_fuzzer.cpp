// Any argument list for saa1057-send: either one UsageError with a short plain-text message, or a
// command whose words are sound.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "quoting.hpp"
#include "send_options.hpp"
#include "sweep.hpp"
#include "word_b.hpp"
#include "words.hpp"

namespace {

// A message repeats at most 40 bytes of a value, each written as \xHH at worst, beside a list of
// the settings allowed.
constexpr std::size_t kLongestMessage = 400;

bool isBits(const std::string& word) {
    return word.size() == saa1057::kWordLength &&
           std::all_of(word.begin(), word.end(), [](char c) { return c == '0' || c == '1'; });
}

// The same input as the text of a --list file: ratios in range, or one short plain-text line.
void checkList(const std::uint8_t* data, std::size_t size) {
    const auto list = saa1057::listOfText({reinterpret_cast<const char*>(data), size}, saa1057::kStartGrid);
    for (const std::int32_t ratio : list.value) {
        if (!saa1057::kRatioRange.holds(ratio)) std::abort();
    }
    const auto plain = [](char c) { return c >= 0x20 && c <= 0x7E; };
    if (list.problem.size() > kLongestMessage || !std::all_of(list.problem.begin(), list.problem.end(), plain)) {
        std::abort();
    }
}

}  // namespace

// The arguments are the input split at NUL bytes; a --list file is not read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkList(data, size);
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<char>(data[i]);
        }
    }
    try {
        const saa1057::cli::SendCommand command = saa1057::cli::parseSendArguments(arguments);
        if (command.ratio && !saa1057::kRatioRange.holds(*command.ratio)) std::abort();
        if (command.sweep) {
            for (const std::int32_t ratio : command.sweep->ratios) {
                if (!saa1057::kRatioRange.holds(ratio)) std::abort();
            }
        }
        if (const auto b = command.wordB()) {
            if (!isBits(*b) || saa1057::wrongFixedBit(*b)) std::abort();
        }
        if (!saa1057::kBusSpeedRange.holds(command.delay)) std::abort();
    } catch (const saa1057::cli::UsageError& error) {
        // Refused with a message, as bad input must be: short, and plain text whatever came in.
        const std::string message = error.what();
        if (message.size() > kLongestMessage) std::abort();
        if (!std::all_of(message.begin(), message.end(), saa1057::printable)) std::abort();
    }
    return 0;
}
