// Any argument list for saa1057-send: either one UsageError or a command whose words are sound.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "send_options.hpp"
#include "words.hpp"

namespace {

bool isBits(const std::string& word) {
    return word.size() == saa1057::kWordLength &&
           std::all_of(word.begin(), word.end(), [](char c) { return c == '0' || c == '1'; });
}

}  // namespace

// The arguments are the input split at NUL bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
        if (command.wordA) {
            const std::string& a = *command.wordA;
            const long ratio = std::stol(a, nullptr, 2);
            if (!isBits(a) || ratio < saa1057::kMinRatio || ratio > saa1057::kMaxRatio) std::abort();
        }
        if (command.wordB) {
            const std::string& b = *command.wordB;
            const bool fixedBits = std::all_of(saa1057::kWordBFixedOnes.begin(), saa1057::kWordBFixedOnes.end(),
                                               [&b](std::size_t bit) { return b[bit] == '1'; });
            if (!isBits(b) || !fixedBits) std::abort();
        }
        if (command.delay < 50 || command.delay > 1000) std::abort();
    } catch (const saa1057::cli::UsageError&) {
        // refused with a message: what bad input must get
    }
    return 0;
}
