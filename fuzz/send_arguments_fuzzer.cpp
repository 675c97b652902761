// Any argument list for saa1057-send: either one UsageError with a short message shown as it stands, or a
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

// Letters of any script stand as they are in a message; control characters, marks that reorder
// the text and bytes that are no character never do. So quoting a sound message again escapes
// only its quotes and backslashes.
bool shownAsItStands(const std::string& message) {
    std::string escaped = "\"";
    for (const char c : message) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return saa1057::quoted(message, 4 * message.size()) == escaped + '"';
}

// The same input as the text of a --list file: ratios in range, or one short line shown as it stands.
void checkList(const std::uint8_t* data, std::size_t size) {
    const auto list = saa1057::listOfText({reinterpret_cast<const char*>(data), size}, saa1057::kStartGrid);
    for (const std::int32_t ratio : list.value) {
        if (!saa1057::kRatioRange.holds(ratio)) std::abort();
    }
    if (list.problem.size() > kLongestMessage || !shownAsItStands(list.problem)) {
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
        // Refused with a message, as bad input must be: short, and shown as it stands whatever came in.
        const std::string message = error.what();
        if (message.size() > kLongestMessage || !shownAsItStands(message)) std::abort();
    }
    return 0;
}
