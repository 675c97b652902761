#include "library_file.hpp"

#include <gtest/gtest.h>

#include <string>

namespace saa1057 {
namespace {

// The first bytes of a PE image: "MZ", the PE header at 0x80, its machine and characteristics.
std::string imageStart(std::uint16_t machine, std::uint16_t characteristics) {
    std::string bytes(0x80 + 24, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[0x3C] = '\x80';
    bytes.replace(0x80, 4, std::string("PE\0\0", 4));
    bytes[0x84] = static_cast<char>(machine & 0xFF);
    bytes[0x85] = static_cast<char>(machine >> 8);
    bytes[0x96] = static_cast<char>(characteristics & 0xFF);
    bytes[0x97] = static_cast<char>(characteristics >> 8);
    return bytes;
}

TEST(LibraryFile, NamesWhatTheFileIs) {
    const struct {
        std::string start;
        std::string kind;
    } cases[] = {
        {imageStart(0x014C, 0x2102), "a 32-bit library"},
        {imageStart(0x8664, 0x2022), "a 64-bit library"},
        {imageStart(0xAA64, 0x2022), "a library, for ARM64"},
        {imageStart(0x8664, 0x0022), "a 64-bit program, not a library"},
        {imageStart(0x01C4, 0x2102), "a library, for machine 0x01C4"},
        {"MZ", "not a Windows library"},
        {"<html>404</html>", "not a Windows library"},
        {imageStart(0x8664, 0x2022).substr(0, 0x86), "not a Windows library"},  // cut inside the header
    };
    for (const auto& c : cases) {
        EXPECT_EQ(libraryKind(c.start), c.kind);
    }
}

TEST(LibraryFile, SaysWhichFileToTake) {
    EXPECT_EQ(wrongLibrary("C:\\bench\\inpoutx64.dll", imageStart(0x8664, 0x2022), kInpout64), "");
    EXPECT_EQ(wrongLibrary("C:\\bench\\inpout32.dll", imageStart(0x014C, 0x2102), kInpout32), "");
    EXPECT_EQ(wrongLibrary("C:\\bench\\inpoutx64.dll", imageStart(0x014C, 0x2102), kInpout64),
              "C:\\bench\\inpoutx64.dll is a 32-bit library; this program is 64-bit: take inpoutx64.dll "
              "from the library's x64 folder and put it in its place.");
    EXPECT_EQ(wrongLibrary("C:\\bench\\inpout32.dll", imageStart(0x8664, 0x2022), kInpout32),
              "C:\\bench\\inpout32.dll is a 64-bit library; this program is 32-bit: take inpout32.dll "
              "from the library's Win32 folder and put it in its place.");
    EXPECT_EQ(otherBuildBeside(kInpout32, kInpout64),
              "inpout32.dll beside the program is the 32-bit library, which this 64-bit program cannot use: "
              "take inpoutx64.dll from the library's x64 folder.");
}

TEST(LibraryFile, FillsEveryInsertOfASystemMessage) {
    const struct {
        std::string text;
        std::string filled;
    } cases[] = {
        {"Bad EXE format for %1.", "Bad EXE format for inpoutx64.dll."},
        {"%1 is not a valid Win32 application.", "inpoutx64.dll is not a valid Win32 application."},
        {"%12 and %2!d! and %3!s", "inpoutx64.dll and inpoutx64.dll and inpoutx64.dll"},
        {"100% sure, %0 and %%", "100% sure, %0 and %%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withInsertsFilled(c.text, "inpoutx64.dll"), c.filled);
    }
}

}  // namespace
}  // namespace saa1057
