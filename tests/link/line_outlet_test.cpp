// Frame lines for standard output: the caller never waits on the reader.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "line_outlet.hpp"

namespace saa1057 {
namespace {

using std::chrono::milliseconds;

struct Pipe {
    Pipe() {
        EXPECT_EQ(pipe2(ends.data(), O_CLOEXEC), 0);
    }
    ~Pipe() {
        for (const int end : ends) {
            if (end >= 0) close(end);
        }
    }
    void closeReadEnd() {
        close(std::exchange(ends[0], -1));
    }
    // Everything in the pipe now, without waiting for more.
    std::string drain() {
        fcntl(ends[0], F_SETFL, O_NONBLOCK);
        std::string text;
        std::array<char, 4096> buffer{};
        for (ssize_t n; (n = read(ends[0], buffer.data(), buffer.size())) > 0;) {
            text.append(buffer.data(), static_cast<std::size_t>(n));
        }
        return text;
    }
    std::array<int, 2> ends{-1, -1};
};

TEST(LineOutlet, APipeNobodyReadsCostsLinesNeverTheCaller) {
    Pipe pipe;
    ASSERT_EQ(fcntl(pipe.ends[1], F_SETPIPE_SZ, 4096), 4096);  // one page: 40 lines of 100 bytes
    LineOutlet lines(pipe.ends[1], 100);
    const std::string line(99, 'x');
    for (int i = 0; i < 1000; ++i) {
        lines.push(line);  // would block at line 41 if it wrote itself
    }
    // Once the pipe is full the writer is stuck on line 41. Reading now would let that line in.
    int waiting = 0;
    for (int tries = 0; tries < 10000 && waiting < 4000; ++tries) {
        ASSERT_EQ(ioctl(pipe.ends[0], FIONREAD, &waiting), 0);
        usleep(1000);
    }
    EXPECT_EQ(lines.finish(milliseconds(0)), 960u);
    EXPECT_EQ(waiting, 4000);
    std::string held(4000, '\0');
    ASSERT_EQ(read(pipe.ends[0], held.data(), held.size()), 4000);
    EXPECT_EQ(std::count(held.begin(), held.end(), '\n'), 40);
    EXPECT_EQ(held.substr(3900), line + '\n');
}

TEST(LineOutlet, AReaderThatKeepsUpGetsEveryLineInOrder) {
    Pipe pipe;
    LineOutlet lines(pipe.ends[1], 10);
    lines.push("A 0010101000110000 ratio=10800 mhz=108");
    lines.push("B 1100000100000000");
    lines.push("fault bit=3 write=10");
    EXPECT_EQ(lines.finish(milliseconds(10000)), 0u);
    EXPECT_EQ(pipe.drain(), "A 0010101000110000 ratio=10800 mhz=108\nB 1100000100000000\nfault bit=3 write=10\n");
}

// Each line reaches the file as it is handed over (its frame is in), not when the outlet
// finishes: the reader has the first before the second exists. The wait for it is bounded.
TEST(LineOutlet, EachLineGoesOutWhenItIsHandedOver) {
    Pipe pipe;
    LineOutlet lines(pipe.ends[1], 10);
    for (const std::string line : {"A 0010101000110000 ratio=10800 mhz=108", "B 1100000100000000"}) {
        lines.push(line);
        pollfd ready{pipe.ends[0], POLLIN, 0};
        ASSERT_EQ(poll(&ready, 1, 10000), 1) << line;
        std::string arrived(line.size() + 1, '\0');
        ASSERT_EQ(read(pipe.ends[0], arrived.data(), arrived.size()), static_cast<ssize_t>(arrived.size()));
        EXPECT_EQ(arrived, line + '\n');
    }
    EXPECT_EQ(lines.finish(milliseconds(10000)), 0u);
}

// The reader went away: the writes fail with a broken pipe, which must not end the program.
TEST(LineOutlet, AReaderThatWentAwayCostsTheLinesNotTheProgram) {
    Pipe pipe;
    pipe.closeReadEnd();
    LineOutlet lines(pipe.ends[1], 10);
    for (int i = 0; i < 5; ++i) {
        lines.push("A 0010101000110000 ratio=10800 mhz=108");
    }
    EXPECT_EQ(lines.finish(milliseconds(10000)), 5u);
}

}  // namespace
}  // namespace saa1057
