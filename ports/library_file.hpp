#pragma once
// What a file named as the port-I/O library is, read from its PE header: Windows refuses a
// library of the other architecture with a reason ("Bad EXE format for %1") that names neither
// the file's kind nor what to take instead. Pure text work, tested everywhere.

#include <cstdint>
#include <string>
#include <string_view>

namespace saa1057 {

// The machine field of a PE image's file header.
inline constexpr std::uint16_t kMachineX86 = 0x014C;
inline constexpr std::uint16_t kMachineX64 = 0x8664;
inline constexpr std::uint16_t kMachineArm64 = 0xAA64;

// One build of the port-I/O library: its file, the folder of the library's download it is in,
// and the machine it runs on.
struct InpoutBuild {
    std::string_view file;
    std::string_view folder;
    std::uint16_t machine;
    std::string_view bits;
};
inline constexpr InpoutBuild kInpout64{"inpoutx64.dll", "x64", kMachineX64, "64-bit"};
inline constexpr InpoutBuild kInpout32{"inpout32.dll", "Win32", kMachineX86, "32-bit"};

// "a 32-bit library", "a library for ARM64", "not a Windows library" …, from the file's first
// bytes (the DOS header, and the PE header it points to, within them).
std::string libraryKind(std::string_view start);

// Empty where `start` is the start of a library for `wanted`; else the message for the file at
// `path`: what it is, what this program is and which file to take.
std::string wrongLibrary(std::string_view path, std::string_view start, const InpoutBuild& wanted);

// The message for the other build's file lying beside the program where this one's is missing.
std::string otherBuildBeside(const InpoutBuild& other, const InpoutBuild& wanted);

// A system message with its inserts (%1, %2!d! …) filled with `name`: FormatMessage with
// FORMAT_MESSAGE_IGNORE_INSERTS leaves them as they are, and none may reach the operator.
std::string withInsertsFilled(std::string_view text, std::string_view name);

}  // namespace saa1057
