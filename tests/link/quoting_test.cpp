#include "quoting.hpp"

#include <gtest/gtest.h>

#include <string>

namespace saa1057 {
namespace {

struct QuotedCase {
    std::string value;
    std::size_t longest;
    std::string shown;
};

// Letters of any script stand as they are, one character each; what could drive a terminal or
// reorder the text, or is no UTF-8 at all, is written as its bytes.
TEST(Quoted, ShowsLettersOfAnyScriptAndEscapesTheRest) {
    const QuotedCase cases[] = {
        {"C:\\Users\\Pr\xC3\xBC" "f ordner \xCE\xA9\xCE\xBC \xE6\x97\xA5\xE6\x9C\xAC\\list.txt", 255,
         "\"C:\\\\Users\\\\Pr\xC3\xBC" "f ordner \xCE\xA9\xCE\xBC \xE6\x97\xA5\xE6\x9C\xAC\\\\list.txt\""},
        {"\xF0\x9F\x93\xBB radio", 40, "\"\xF0\x9F\x93\xBB radio\""},
        {"a\xC2\x9B" "31m", 40, "\"a\\xC2\\x9B31m\""},                  // the C1 control CSI
        {"x\xE2\x80\xAEtxt.exe", 40, "\"x\\xE2\\x80\\xAEtxt.exe\""},  // right-to-left override
        {"line\xE2\x80\xA8two", 40, "\"line\\xE2\\x80\\xA8two\""},     // line separator
        {"Pr\xFC" "f", 40, "\"Pr\\xFCf\""},                           // Latin-1, not UTF-8
        {"\xC0\xAF", 40, "\"\\xC0\\xAF\""},                           // an overlong '/'
        {"\xED\xA0\x80", 40, "\"\\xED\\xA0\\x80\""},                  // a UTF-16 surrogate
        {"\xE6\x97", 40, "\"\\xE6\\x97\""},                           // a character cut short
        {"\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9", 3, "\"\xCE\xA9\xCE\xA9\xCE\xA9\"... (4 characters)"},
        {"\x1B[2J", 40, "\"\\x1B[2J\""},
    };
    for (const QuotedCase& c : cases) {
        EXPECT_EQ(quoted(c.value, c.longest), c.shown) << c.shown;
    }
}

}  // namespace
}  // namespace saa1057
