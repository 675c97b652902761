#include "com_port_name.hpp"

#include <cctype>

#include "words.hpp"

namespace saa1057 {

namespace {

constexpr const char* kDevicePrefix = "\\\\.\\";
constexpr const char* kComPrefix = "COM";
constexpr std::size_t kMostDigits = 3;

bool startsWithNoCase(const std::string& text, std::size_t at, const std::string& prefix) {
    if (text.size() < at + prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[at + i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<unsigned> comPortNumber(const std::string& text) {
    std::size_t at = text.rfind(kDevicePrefix, 0) == 0 ? std::string(kDevicePrefix).size() : 0;
    if (!startsWithNoCase(text, at, kComPrefix)) {
        return std::nullopt;
    }
    at += std::string(kComPrefix).size();
    const std::string digits = text.substr(at);
    // No sign, no leading zero (COM05 is no name Windows gives), no run of digits past 256.
    if (digits.empty() || digits.size() > kMostDigits || digits[0] == '0' || !allDigits(digits)) {
        return std::nullopt;
    }
    const unsigned number = static_cast<unsigned>(std::stoul(digits));
    if (number > kLastComPort) {
        return std::nullopt;
    }
    return number;
}

std::string comPortName(unsigned number) {
    return kComPrefix + std::to_string(number);
}

std::string comDevicePath(unsigned number) {
    return kDevicePrefix + comPortName(number);
}

}  // namespace saa1057
