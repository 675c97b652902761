// The C++ standard streams through the console, apart from windows_text.cpp: only the sender
// writes with them, and the window then links no iostreams.
#include <iostream>
#include <streambuf>

#include "windows_text.hpp"

namespace saa1057 {
namespace {

// The bytes of `text` that end on a whole UTF-8 character, so that a character split between
// two writes is written once whole.
std::size_t wholeCharacters(std::string_view text) {
    std::size_t end = text.size();
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) {
            continue;  // a continuation byte: look further back for its lead
        }
        const std::size_t needs = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        end = needs > back ? text.size() - back : text.size();
        break;
    }
    return end;
}

// A stream's text gathered until it is flushed, then written to the console whole.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            pending_ += traits_type::to_char_type(c);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        pending_.append(text, static_cast<std::size_t>(count));
        return count;
    }
    int sync() override {
        const std::size_t whole = wholeCharacters(pending_);
        const bool written = writeText(console_, std::string_view(pending_).substr(0, whole));
        pending_.erase(0, whole);
        return written ? 0 : -1;
    }

private:
    HANDLE console_;
    std::string pending_;
};

void throughConsole(std::ostream& stream, DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && isConsole(handle)) {
        stream.rdbuf(new ConsoleBuffer(handle));  // never freed: the stream uses it to the end
    }
}

}  // namespace

void writeStandardStreamsAsTheConsoleShows() {
    throughConsole(std::cout, STD_OUTPUT_HANDLE);
    throughConsole(std::cerr, STD_ERROR_HANDLE);
}

}  // namespace saa1057
