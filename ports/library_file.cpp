#include "library_file.hpp"

#include <optional>

namespace saa1057 {
namespace {

std::optional<std::uint32_t> littleEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    if (at > bytes.size() || bytes.size() - at < size) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

constexpr std::uint16_t kDllCharacteristic = 0x2000;  // IMAGE_FILE_DLL

struct Header {
    std::uint16_t machine;
    bool library;
};

// The DOS header's "MZ", its pointer at 0x3C to "PE\0\0", then the machine and, 18 bytes on,
// the characteristics.
std::optional<Header> headerOf(std::string_view start) {
    if (!start.starts_with("MZ")) {
        return std::nullopt;
    }
    const auto pe = littleEndian(start, 0x3C, 4);
    if (!pe || *pe > start.size() || start.substr(*pe, 4) != std::string_view("PE\0\0", 4)) {
        return std::nullopt;
    }
    const auto machine = littleEndian(start, *pe + 4, 2);
    const auto characteristics = littleEndian(start, *pe + 22, 2);
    if (!machine || !characteristics) {
        return std::nullopt;
    }
    return Header{static_cast<std::uint16_t>(*machine), (*characteristics & kDllCharacteristic) != 0};
}

std::string machineName(std::uint16_t machine) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const InpoutBuild* build : {&kInpout64, &kInpout32}) {
        if (build->machine == machine) {
            return std::string(build->bits);
        }
    }
    if (machine == kMachineArm64) {
        return "ARM64";
    }
    std::string hex = "machine 0x";
    for (int shift = 12; shift >= 0; shift -= 4) {
        hex += kHex[(machine >> shift) & 0xF];
    }
    return hex;
}

std::string takeInstead(const InpoutBuild& wanted) {
    return "take " + std::string(wanted.file) + " from the library's " + std::string(wanted.folder) +
           " folder";
}

}  // namespace

std::string libraryKind(std::string_view start) {
    const auto header = headerOf(start);
    if (!header) {
        return "not a Windows library";
    }
    const std::string machine = machineName(header->machine);
    const std::string thing = header->library ? "library" : "program, not a library";
    return machine.ends_with("-bit") ? "a " + machine + " " + thing : "a " + thing + ", for " + machine;
}

std::string wrongLibrary(std::string_view path, std::string_view start, const InpoutBuild& wanted) {
    const auto header = headerOf(start);
    if (header && header->library && header->machine == wanted.machine) {
        return {};
    }
    return std::string(path) + " is " + libraryKind(start) + "; this program is " + std::string(wanted.bits) +
           ": " + takeInstead(wanted) + " and put it in its place.";
}

std::string otherBuildBeside(const InpoutBuild& other, const InpoutBuild& wanted) {
    return std::string(other.file) + " beside the program is the " + std::string(other.bits) +
           " library, which this " + std::string(wanted.bits) + " program cannot use: " + takeInstead(wanted) +
           ".";
}

std::string withInsertsFilled(std::string_view text, std::string_view name) {
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool insert = text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9';
        if (!insert) {
            filled += text[i];
            continue;
        }
        ++i;
        while (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
            ++i;
        }
        if (i + 1 < text.size() && text[i + 1] == '!') {  // a printf format: %1!d!
            const std::size_t end = text.find('!', i + 2);
            i = end == std::string_view::npos ? text.size() - 1 : end;
        }
        filled += name;
    }
    return filled;
}

}  // namespace saa1057
