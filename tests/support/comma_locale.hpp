#pragma once
// The C library's numbers in a locale whose decimal separator is a comma, for the tests of
// what must read the same in every locale. The build makes the locale in SAA1057_TEST_LOCALES:
// Debian has only C.UTF-8 ready-made.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace testing_support {

inline constexpr const char* kCommaLocale = "de_DE.UTF-8";

// While it lives, LC_NUMERIC is the comma locale, as a program in a German session has it once
// Qt has set the session's locale.
class CommaNumbers {
public:
    CommaNumbers() : before_(std::setlocale(LC_NUMERIC, nullptr)) {
        setenv("LOCPATH", SAA1057_TEST_LOCALES, 1);  // read by each setlocale
        taken_ = std::setlocale(LC_NUMERIC, kCommaLocale) != nullptr;
    }
    ~CommaNumbers() { std::setlocale(LC_NUMERIC, before_.c_str()); }
    CommaNumbers(const CommaNumbers&) = delete;
    CommaNumbers& operator=(const CommaNumbers&) = delete;

    // Taken, and the C library really writes a comma there.
    bool taken() const { return taken_ && std::string(std::localeconv()->decimal_point) == ","; }

private:
    std::string before_;
    bool taken_ = false;
};

}  // namespace testing_support
