/*
 * Checks the sender's command line at two levels. The first tests call parseSendArguments in the
 * test's own process and compare the SendCommand it returns, or the text of the UsageError it
 * throws; a list is only opened later, by readList. The rest run the built program through a shell
 * and compare its exit status and its output, in which standard output and standard error arrive
 * as one text. The tests share no state, and those that run the program need no hardware: they use
 * --trace, --simulate, the help or a device path that does not exist.
 */
#include "send_options.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "run_program.hpp"

namespace saa1057::cli {
namespace {

using Arguments = std::vector<std::string>;

// Follows the arguments to the two words a command can carry. Named settings change bits of the
// start-up word 1100000100000000: --current 2.3 puts 1110 in bits 4 to 7 and so gives
// 1101110100000000. MHz become a ratio by dividing by the grid step, 10 kHz or 12.5 kHz: 98.2 is
// 9820 on the first and 7856 on the second. A ratio given as such stays as it is under either
// reference.
TEST(SendArguments, BuildTheWordsAsked) {
    // An empty optional means that the command must not carry that word at all, which is different
    // from carrying a default one: --ratio alone leaves the chip's word B untouched.
    struct Case {
        Arguments arguments;
        std::optional<std::int32_t> ratio;
        std::optional<std::string> wordB;
    };
    // The names are typed unlike the window's on purpose: SYNCHRONOUS in capitals, and "Output
    // programmable counter" with one space where the setting's own name has two. Both must still
    // find their choice, so case and runs of spaces may not count when a name is matched.
    const Case cases[] = {
        {{"--ratio", "9820"}, 9820, std::nullopt},
        {{"--ratio=7370"}, 7370, std::nullopt},
        {{"--mhz", "98.2"}, 9820, std::nullopt},
        {{"--mhz", "130.70"}, 13070, std::nullopt},
        {{"--mhz", "108"}, 10800, std::nullopt},
        {{"--word-b", "1111110111110101"}, std::nullopt, "1111110111110101"},
        {{"--current", "2.3"}, std::nullopt, "1101110100000000"},
        {{"--reference", "1.25", "--current", "0.23", "--load-mode", "asynchronous", "--phase-mode",
          "on", "--current-switching", "switched", "--test-pin", "reference frequency"},
         std::nullopt, "1110010101010100"},
        {{"--test-pin", "Output programmable counter", "--mhz", "73.71"}, 7371, "1100000100000001"},
        {{"--load-mode", "SYNCHRONOUS", "--phase-mode", "Off", "--ratio", "13070"}, 13070,
         "1100000111100000"},
        // MHz on the grid of the reference this word B sets, wherever it is given.
        {{"--mhz", "98.2", "--reference", "1.25"}, 7856, "1110000100000000"},
        {{"--reference", "1.25", "--mhz", "98.125"}, 7850, "1110000100000000"},
        {{"--word-b", "1110000100000000", "--mhz", "122.75"}, 9820, "1110000100000000"},
        {{"--reference", "1", "--mhz", "98.21"}, 9821, "1100000100000000"},
        {{"--ratio", "9820", "--reference", "1.25"}, 9820, "1110000100000000"},
    };
    // The failure text names a case by its first argument, so each case here needs at least one;
    // front() on an empty list would be undefined.
    for (const Case& c : cases) {
        const SendCommand command = parseSendArguments(c.arguments);
        EXPECT_EQ(command.ratio, c.ratio) << c.arguments.front();
        EXPECT_EQ(command.wordB(), c.wordB) << c.arguments.front();
    }
}

// Pins the defaults as well as the choices: a bus delay of 100 and /dev/parport0 when nothing is
// said. 50 is also the lowest delay taken, as 49 is among the refused values further down.
TEST(SendArguments, PickTheBusSpeedAndThePort) {
    const SendCommand byDefault = parseSendArguments({"--ratio", "9820"});
    EXPECT_EQ(byDefault.delay, 100);
    EXPECT_EQ(byDefault.target, Target::Port);
    EXPECT_EQ(byDefault.port.device, "/dev/parport0");

    const SendCommand chosen = parseSendArguments({"--ratio", "9820", "--delay", "50", "--port", "/dev/parport1"});
    EXPECT_EQ(chosen.delay, 50);
    EXPECT_EQ(chosen.port.device, "/dev/parport1");
    // Simulate and trace are targets in place of a port, whereas --gpio and --serial below keep
    // Target::Port and fill in their own part of the port choice.
    EXPECT_EQ(parseSendArguments({"--simulate", "--ratio", "9820"}).target, Target::Simulate);
    EXPECT_EQ(parseSendArguments({"--trace", "--ratio", "9820"}).target, Target::Trace);
    // A help option is enough by itself: it must not run into the "nothing to send" error that
    // other commands without a word get.
    for (const char* help : {"--help", "-h", "-?", "/?"}) {
        EXPECT_TRUE(parseSendArguments({help}).help) << help;
    }
    EXPECT_TRUE(parseSendArguments({"--ports"}).listPorts);  // nothing to send is no error then
    EXPECT_FALSE(parseSendArguments({"--ratio", "9820"}).listPorts);
    EXPECT_EQ(parseSendArguments({"--ratio", "9820", "--"}).ratio, 9820);  // no more options after --
    EXPECT_FALSE(chosen.port.gpio);

    // The three lines are told apart by position alone, clock, data, enable, and describe() gives
    // them back as they were typed, with the ! of an inverted line kept. A GPIO choice leaves the
    // serial one empty, and the other way round below, so that just one kind of port is ever
    // chosen.
    const SendCommand onGpio = parseSendArguments({"--gpio", "gpiochip0:GPIO17,GPIO27,!GPIO22", "--ratio", "9820"});
    EXPECT_EQ(onGpio.target, Target::Port);
    ASSERT_TRUE(onGpio.port.gpio);
    EXPECT_EQ(onGpio.port.gpio->describe(), "gpiochip0: clock GPIO17, data GPIO27, enable !GPIO22");
    EXPECT_FALSE(onGpio.port.serial);

    // The value is joined with = here and stands apart in the GPIO case, so both ways of writing
    // an option are covered for ports too.
    const SendCommand onSerial = parseSendArguments({"--ratio", "9820", "--serial=/dev/ttyS1:DTR,RTS,TXD"});
    EXPECT_EQ(onSerial.target, Target::Port);
    ASSERT_TRUE(onSerial.port.serial);
    EXPECT_EQ(onSerial.port.serial->describe(), "/dev/ttyS1: clock DTR, data RTS, enable TXD");
    EXPECT_FALSE(onSerial.port.gpio);
}

TEST(SendArguments, ReadASweepWithItsDwellPassesAndTurns) {
    using namespace std::chrono_literals;
    // The options come in an order in which --dwell stands before the sweep it belongs to, so
    // whether a sweep is there can only be judged once the whole command has been read. On the 10
    // kHz grid 87.5 to 87.7 by 0.1 is 8750 to 8770 by 10, both ends included. The single ratio
    // stays empty, because a command has either a ratio or a sweep.
    const SendCommand sweep = parseSendArguments(
        {"--dwell", "200ms", "--sweep", "87.5:87.7:0.1", "--repeat", "3", "--back-and-forth", "--current", "2.3"});
    ASSERT_TRUE(sweep.sweep);
    EXPECT_EQ(sweep.sweep->ratios, (std::vector<std::int32_t>{8750, 8760, 8770}));
    EXPECT_EQ(sweep.sweep->dwell, 200ms);
    EXPECT_EQ(sweep.sweep->passes, 3);
    EXPECT_TRUE(sweep.sweep->backAndForth);
    EXPECT_EQ(sweep.ratio, std::nullopt);
    EXPECT_EQ(sweep.wordB(), "1101110100000000");

    // A sweep may run downwards: the step is still written as a positive number and the direction
    // comes from START and STOP, here 13070, 13065, 13060. Without further options it makes one
    // pass, forwards, with no dwell.
    const SendCommand plain = parseSendArguments({"--sweep-ratio", "13070:13060:5"});
    ASSERT_TRUE(plain.sweep);
    EXPECT_EQ(plain.sweep->ratios, (std::vector<std::int32_t>{13070, 13065, 13060}));
    EXPECT_EQ(plain.sweep->dwell, 0ms);
    EXPECT_EQ(plain.sweep->passes, 1);
    EXPECT_FALSE(plain.sweep->backAndForth);
    EXPECT_EQ(plain.wordB(), std::nullopt);

    // Empty passes stand for "forever", so code that reads the count has to test for that before
    // it uses the number. START equal to STOP is a valid sweep of one step.
    EXPECT_EQ(parseSendArguments({"--sweep", "98.2:98.2:1", "--repeat=forever"}).sweep->passes, std::nullopt);
    EXPECT_FALSE(parseSendArguments({"--ratio", "9820"}).sweep);

    // On the 12.5 kHz grid of the reference the command's word B sets, given before or after.
    EXPECT_EQ(parseSendArguments({"--sweep", "98.1:98.2:0.025", "--reference", "1.25"}).sweep->ratios,
              (std::vector<std::int32_t>{7848, 7850, 7852, 7854, 7856}));
}

// In one list, 98.125 is read as MHz and 7856 as a ratio. On the 12.5 kHz grid 98.125 MHz is
// 98.125 / 0.0125 = 7850.
TEST(SendArguments, ReadAListOnTheGridOfTheCommandsWordB) {
    const testing::ProgramRun run = testing::runProgram(
        "printf '98.125\\n7856\\n' | " SAA1057_SEND " --simulate --list - --reference 1.25");
    EXPECT_EQ(run.status, 0) << run.out;
    // The mhz values also prove the order of the frames: the chip reports 98.125 for ratio 7850
    // only if it already holds the 1.25 kHz reference, so a list's word B goes out before its
    // first word A. Sent the other way round, the first line would say 78.5.
    EXPECT_NE(run.out.find("A 0001111010101010 ratio=7850 mhz=98.125\nA 0001111010110000 ratio=7856 mhz=98.2\n"),
              std::string::npos)
        << run.out;
}

TEST(SendArguments, RefuseAListFileThatCannotBeReadNamingTheSystemsReason) {
    // Three different failures: a path that cannot be opened, a directory, which opens but cannot
    // be read, and a device that never ends. The last one needs the size limit, since a reader
    // that waits for the end of the file would never return.
    const std::pair<Arguments, const char*> cases[] = {
        {{"--list", "/nonexistent/stations.txt"}, "--list \"/nonexistent/stations.txt\": cannot open it: No such file or directory; give a file with one frequency or ratio a line, or - for standard input"},
        {{"--list", "/"}, "--list \"/\": cannot read it: Is a directory; give a file with one frequency or ratio a line, or - for standard input"},
        {{"--list", "/dev/zero"}, "--list \"/dev/zero\": longer than 1024 KiB; give a file with one frequency or ratio a line, or - for standard input"},
    };
    for (const auto& [arguments, message] : cases) {
        // Parsing stays outside the try block because it must succeed here: it only notes the
        // path. A UsageError thrown this early would escape and fail the test.
        SendCommand command = parseSendArguments(arguments);
        try {
            readList(command);
            ADD_FAILURE() << "taken: " << message;
        } catch (const UsageError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

// Compares whole messages, so a change of wording in the parser has to be made here too. The
// limits in them come from the ratio's range, 7370 to 13070: times 10 kHz it is 73.7 to 130.7 MHz,
// times 12.5 kHz 92.125 to 163.375 MHz, and the widest step is the difference, 5700 or 57 MHz.
TEST(SendArguments, RefuseBadInputNamingTheValueAndWhatIsAllowed) {
    // Values are quoted so that they cannot disturb a terminal: control bytes appear as \x1B and
    // the like, quotes and backslashes get a backslash, and UTF-8 letters pass unchanged. At most
    // 40 characters are shown: 40 nines appear whole, 41 are cut and followed by their count. A
    // value off the grid gets its two neighbours, so 98.21 on 12.5 kHz, which would be ratio
    // 7856.8, names 98.2 and 98.2125.
    const std::pair<Arguments, const char*> cases[] = {
        {{"--ratio", "7369"}, "--ratio \"7369\": the ratio must be a whole number from 7370 to 13070"},
        {{"--ratio", "13071"}, "--ratio \"13071\": the ratio must be a whole number from 7370 to 13070"},
        {{"--ratio", "98e2"}, "--ratio \"98e2\": the ratio must be a whole number from 7370 to 13070"},
        {{"--ratio"}, "--ratio needs a value: a ratio from 7370 to 13070"},
        {{"--ratio", "--simulate"}, "--ratio needs a value: a ratio from 7370 to 13070"},
        {{"--mhz", "98.205"}, "--mhz \"98.205\": not on the 10 kHz grid of the 1 kHz reference; the nearest are 98.2 and 98.21 MHz"},
        {{"--mhz", "98.21", "--reference", "1.25"},
         "--mhz \"98.21\": not on the 12.5 kHz grid of the 1.25 kHz reference; the nearest are 98.2 and 98.2125 MHz"},
        {{"--sweep", "87.5:108:0.1", "--word-b", "1110000100000000"},
         "--sweep \"87.5:108:0.1\": START \"87.5\": the frequency must be on the 12.5 kHz grid from 92.125 to 163.375 MHz (such as 98.2)"},
        {{"--mhz", "73.69"}, "--mhz \"73.69\": the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz (such as 98.2)"},
        {{"--mhz", "98,2"}, "--mhz \"98,2\": the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz (such as 98.2)"},
        {{"--mhz", "98.-5"}, "--mhz \"98.-5\": the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz (such as 98.2)"},
        {{"--ratio", "9820", "--mhz", "98.2"}, "give --ratio or --mhz, not both"},
        {{"--word-b", "1100"}, "--word-b \"1100\": word B must be 16 characters, each 0 or 1"},
        {{"--word-b", "110000010000000x"}, "--word-b \"110000010000000x\": word B must be 16 characters, each 0 or 1"},
        {{"--word-b", "0010101000110000"}, "--word-b \"0010101000110000\": word B must have bit 1 at 1, bit 2 at 1 and bit 8 at 1, counting from 1 at the left (the two kind bits and the FM bit)"},
        {{"--word-b", "1100000100000000", "--current", "2.3"}, "give --word-b or named word B settings, not both"},
        {{"--current", "5"}, "--current \"5\": not a setting; one of \"0.023\", \"0.07\", \"0.23\", \"0.7\", \"2.3\""},
        {{"--reference", "1.5"}, "--reference \"1.5\": not a setting; one of \"1\", \"1.25\""},
        {{"--test-pin"}, "--test-pin needs a value: one of \"1\", \"Reference frequency\", \"Output  programmable counter\", \"Output in-lock counter\""},
        {{"--delay", "49", "--ratio", "9820"}, "--delay \"49\": the bus speed must be a whole number from 50 to 1000"},
        {{"--delay", "1001", "--ratio", "9820"}, "--delay \"1001\": the bus speed must be a whole number from 50 to 1000"},
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"9820"}, "unexpected argument \"9820\""},
        {{"--ratio", "9820", "--ratio", "9830"}, "--ratio is given twice"},
        {{"--simulate=yes", "--ratio", "9820"}, "--simulate takes no value"},
        {{"--simulate", "--trace", "--ratio", "9820"}, "give only one of --port, --gpio, --serial, --simulate and --trace"},
        {{"--gpio", "gpiochip0:0,1,2", "--port", "/dev/parport0", "--ratio", "9820"},
         "give only one of --port, --gpio, --serial, --simulate and --trace"},
        {{"--gpio", "gpiochip0:0,1", "--ratio", "9820"},
         "--gpio \"gpiochip0:0,1\": give three lines after the chip, CHIP:CLOCK,DATA,ENABLE, not 2; "
         "such as gpiochip0:GPIO17,GPIO27,GPIO22 or gpiochip0:17,27,!22"},
        {{"--gpio"}, "--gpio needs a value: the chip and its lines, CHIP:CLOCK,DATA,ENABLE"},
        {{"--serial", "/dev/ttyUSB0", "--gpio", "gpiochip0:0,1,2", "--ratio", "9820"},
         "give only one of --port, --gpio, --serial, --simulate and --trace"},
        {{"--simulate", "--serial", "/dev/ttyUSB0", "--ratio", "9820"},
         "give only one of --port, --gpio, --serial, --simulate and --trace"},
        {{"--serial", "/dev/ttyUSB0:DTR,RTS,!TXD", "--ratio", "9820"},
         "--serial \"/dev/ttyUSB0:DTR,RTS,!TXD\": clock DTR, enable !TXD: the break is off on an adapter "
         "just plugged in and after every open and close of an 8250 port, which would hold a frame open "
         "while the open moves DTR and RTS; put enable on !DTR, !RTS or TXD"},
        {{"--serial", "", "--ratio", "9820"},
         "--serial \"\": give the serial port first, DEVICE[:CLOCK,DATA,ENABLE], such as /dev/ttyUSB0:!TXD,!RTS,!DTR"},
        {{"--serial"}, "--serial needs a value: the serial port and its lines, DEVICE[:CLOCK,DATA,ENABLE]"},
        {{"--port", "", "--ratio", "9820"}, "--port needs a value: a ppdev device such as /dev/parport1"},
        {{"--port=", "--ratio", "9820"}, "--port needs a value: a ppdev device such as /dev/parport1"},
        {{"--gpio", "gpiochip0:0,1,2", "--gpio", "gpiochip1:0,1,2", "--ratio", "9820"}, "--gpio is given twice"},
        {{"--delay", "100"}, "nothing to send: give --ratio, --mhz, --sweep, --sweep-ratio, --list, --word-b or a word B setting"},
        {{}, "nothing to send: give --ratio, --mhz, --sweep, --sweep-ratio, --list, --word-b or a word B setting"},
        {{"--ratio", "9820", "--", "--mhz"}, "unexpected argument \"--mhz\""},
        {{"--", "--ratio", "9820"}, "unexpected argument \"--ratio\""},
        {{"--"}, "nothing to send: give --ratio, --mhz, --sweep, --sweep-ratio, --list, --word-b or a word B setting"},
        {{"--ratio", "9820", "--", "--"}, "unexpected argument \"--\""},
        {{"--ratio", "\x1b[31m9820"}, "--ratio \"\\x1B[31m9820\": the ratio must be a whole number from 7370 to 13070"},
        {{"--mhz", "98\"2\\"}, "--mhz \"98\\\"2\\\\\": the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz (such as 98.2)"},
        {{"--current", "2.3\n\x7f\xc3\xa9"}, "--current \"2.3\\x0A\\x7F\xc3\xa9\": not a setting; one of \"0.023\", \"0.07\", \"0.23\", \"0.7\", \"2.3\""},
        {{"--word-b", std::string(100000, '1')}, "--word-b \"1111111111111111111111111111111111111111\"... (100000 characters): word B must be 16 characters, each 0 or 1"},
        {{"--ratio", std::string(41, '9')}, "--ratio \"9999999999999999999999999999999999999999\"... (41 characters): the ratio must be a whole number from 7370 to 13070"},
        {{"--ratio", std::string(40, '9')}, "--ratio \"9999999999999999999999999999999999999999\": the ratio must be a whole number from 7370 to 13070"},
        {{"--\x1b]0;x\x07"}, "unknown option \"--\\x1B]0;x\\x07\""},
        {{"--sweep", "87.5:108"}, "--sweep \"87.5:108\": give START:STOP:STEP, such as 87.5:108:0.1"},
        {{"--sweep", "87.5:200:0.1"}, "--sweep \"87.5:200:0.1\": STOP \"200\": the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz (such as 98.2)"},
        {{"--sweep", "87.5:108:0"}, "--sweep \"87.5:108:0\": STEP \"0\": the step must be on the 10 kHz grid from 0.01 to 57 MHz (such as 0.1)"},
        {{"--sweep-ratio", "9820:9830:0"}, "--sweep-ratio \"9820:9830:0\": STEP \"0\": the step must be a whole number from 1 to 5700"},
        {{"--sweep"}, "--sweep needs a value: START:STOP:STEP in MHz, such as 87.5:108:0.1"},
        {{"--sweep", "87.5:108:0.1", "--ratio", "9820"}, "give one of --ratio, --mhz, --sweep, --sweep-ratio and --list"},
        {{"--mhz", "98.2", "--sweep-ratio", "9820:9830:1"}, "give one of --ratio, --mhz, --sweep, --sweep-ratio and --list"},
        {{"--sweep", "87.5:108:0.1", "--sweep-ratio", "8750:10800:10"}, "give one of --ratio, --mhz, --sweep, --sweep-ratio and --list"},
        {{"--sweep", "87.5:108:0.1", "--sweep", "87.5:108:0.2"}, "--sweep is given twice"},
        {{"--dwell", "50ms", "--ratio", "9820"}, "--dwell is for a sweep: give --sweep, --sweep-ratio or --list too"},
        {{"--current", "2.3", "--back-and-forth"}, "--back-and-forth is for a sweep: give --sweep, --sweep-ratio or --list too"},
        {{"--sweep", "87.5:108:0.1", "--dwell", "50"}, "--dwell \"50\": the dwell must be a time from 0ms to 3600s, in ms or s (such as 50ms or 2s)"},
        {{"--dwell"}, "--dwell needs a value: a time in ms or s, such as 50ms or 2s"},
        {{"--sweep", "87.5:108:0.1", "--repeat", "0"}, "--repeat \"0\": the repeat must be a whole number from 1 to 1000000, or forever"},
        {{"--repeat=", "--sweep", "87.5:108:0.1"}, "--repeat \"\": the repeat must be a whole number from 1 to 1000000, or forever"},
    };
    for (const auto& [arguments, message] : cases) {
        try {
            parseSendArguments(arguments);
            // Without this line an input that is wrongly accepted would pass unnoticed, as nothing
            // would throw. It prints the expected message and not the arguments, because one of
            // the cases has none.
            ADD_FAILURE() << "taken: " << message;
        } catch (const UsageError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

// The program itself, run as a script would run it.
testing::ProgramRun runSender(const std::string& arguments) {
    // A shell reads this text, so it splits the arguments at spaces, and an argument that holds a
    // space or a shell character needs quotes of its own.
    return testing::runProgram(SAA1057_SEND " " + arguments);
}

TEST(SendProgram, ExitsWithStatusTwoOnBadInputAndWritesNothing) {
    // Ratio 7000 would fit in word A but lies below the sender's range. With --trace a frame would
    // print its writes, so an output that holds just the message shows that nothing was sent.
    // Status 2 stands for bad input; a port or an output that fails gives 1.
    const testing::ProgramRun run = runSender("--trace --ratio 7000");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out,
              "saa1057-send: --ratio \"7000\": the ratio must be a whole number from 7370 to 13070\n"
              "(see saa1057-send --help)\n");
}

TEST(SendProgram, ShortHelpIsTheLongHelp) {
    const testing::ProgramRun help = runSender("--help");
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can only match at the very start, so this asks whether the help begins
    // with the usage line, without searching the rest.
    EXPECT_EQ(help.out.rfind("Usage: saa1057-send ", 0), 0u) << help.out;
    EXPECT_EQ(runSender("-h"), help);
}

TEST(SendProgram, HelpSaysHowASerialPortsLinesAreGiven) {
    const std::string help = runSender("--help").out;
    // The expected text runs on into the next option's name, so a line added at the end of this
    // entry fails the test as well as a changed one.
    EXPECT_NE(help.find("  --serial DEVICE[:CLOCK,DATA,ENABLE]\n"
                        "                  A serial port's DTR, RTS and TXD instead: DEVICE is a serial\n"
                        "                  port (a path or a name under /dev/serial/by-id); CLOCK, DATA\n"
                        "                  and ENABLE are each one of DTR, RTS and TXD (held in a break),\n"
                        "                  each once, a leading ! for an inverted line; the default,\n"
                        "                  !TXD,!RTS,!DTR, is a USB-TTL adapter's pins wired straight to\n"
                        "                  the chip: /dev/ttyUSB0:!TXD,!RTS,!DTR\n"
                        "  --simulate "),
              std::string::npos)
        << help;
}

// What REFH does to the frequency, in the help and so on the man page.
TEST(SendProgram, HelpSaysTheChipKeepsTheReferenceOfTheLastWordB) {
    const std::string help = runSender("--help").out;
    // Both ranges are the same ratios, 7370 to 13070, on the two grids; a change of the ratio's
    // range has to reach this text too.
    EXPECT_NE(help.find("  --mhz F         the frequency in MHz on the chip's grid (see REFH below), from\n"
                        "                  73.7 to 130.7 on 10 kHz, 92.125 to 163.375 on 12.5 kHz\n"),
              std::string::npos)
        << help;
    // The line break in front and the empty line at the end are part of what is sought: the text
    // must stand as a paragraph of its own.
    EXPECT_NE(help.find("\nREFH and the frequency: the chip tunes in steps of ten times its reference,\n"
                        "10 kHz on the 1 kHz reference and 12.5 kHz on 1.25 kHz, and keeps the reference\n"
                        "of the last word B it was sent. --mhz, --sweep and --list read MHz on the grid\n"
                        "of the reference that word B in the same command sets (--reference 1.25, or\n"
                        "--word-b with bit 3 at 1), else on the 10 kHz grid. Word A goes first: the chip\n"
                        "is on the new grid once word B has followed.\n\n"),
              std::string::npos)
        << help;
}

// How a line is written, where --gpio is told, in lines no wider than the rest.
TEST(SendProgram, HelpSaysHowAGpioLineIsWritten) {
    const std::string help = runSender("--help").out;
    EXPECT_NE(help.find("  --gpio CHIP:CLOCK,DATA,ENABLE\n"
                        "                  Linux GPIO lines instead: CHIP is a path, a gpiochipN name or\n"
                        "                  a chip label, each line an offset or a line name, a leading !\n"
                        "                  for an active-low line: gpiochip0:GPIO17,GPIO27,GPIO22.\n"
                        "                  Digits are always an offset; so a line whose name is all\n"
                        "                  digits, holds a : or a , or starts with ! is given by its\n"
                        "                  offset. Spaces around the commas do not count.\n"
                        "  --serial "),
              std::string::npos)
        << help;
}

TEST(SendProgram, TracesTheWritesOfAFrame) {
    const testing::ProgramRun run = runSender("--trace --word-b 1100000100000000");
    EXPECT_EQ(run.status, 0);
    // Each line is a register and the value written to it. In 888 the clock is 128 and the data
    // bit 8; 890 holds the enable line, 0 while a frame is open and 1 at idle.
    std::string expected = "888 0\n890 0\n888 128\n888 0\n";  // opens, the leading zero
    // A 1 raises the data line first, pulses the clock over it (136 is 128 + 8) and lowers the
    // data line last, since the data line may not move while the clock is high. A 0 needs the
    // clock pulse alone. The three ones and thirteen zeros of this word thus take 3 * 4 + 13 * 2 =
    // 38 writes.
    for (const char bit : std::string("1100000100000000")) {
        expected += bit == '1' ? "888 8\n888 136\n888 8\n888 0\n" : "888 128\n888 0\n";
    }
    // Closing the frame is not enough: the chip takes the word on one more clock pulse, given
    // after the enable line is back at idle.
    expected += "890 1\n888 128\n888 0\n";
    EXPECT_EQ(run.out, expected);
}

TEST(SendProgram, PrintsWhatTheVirtualChipDecoded) {
    // 98.2 MHz on the 12.5 kHz grid that this word B sets: word A goes first, while the chip
    // still counts 10 kHz steps, and word B then brings it to 98.2.
    const testing::ProgramRun run = runSender("--simulate --mhz 98.2 --word-b 1111110111110101");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "A 0001111010110000 ratio=7856 mhz=78.56\n"
              "B 1111110111110101 reference=\"1.25 Khz Reference frequency\" current=\"2.3\" "
              "load-mode=\"Load mode - synchronous\" phase-mode=\"Off\" "
              "current-switching=\"Current switched\" test-pin=\"Output in-lock counter\" mhz=98.2\n");
    // Here the ratio is given directly, so it stays 9820 while the grid changes: word A reads as
    // 98.2 MHz at first and word B makes it 9820 * 12.5 kHz = 122.75 MHz. rfind picks the last
    // mhz, the one on word B's line.
    const testing::ProgramRun above = runSender("--simulate --ratio 9820 --reference 1.25");
    EXPECT_EQ(above.out.substr(above.out.rfind(" mhz=")),
              " mhz=122.75 outside-rated-input=\"70 to 120 MHz\"\n");
}

TEST(SendProgram, NamesTheDeviceWhenThePortCannotBeHad) {
    const testing::ProgramRun run = runSender("--port /nonexistent/parport9 --ratio 9820");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "saa1057-send: /nonexistent/parport9: No such file or directory. The parallel-port "
              "drivers are not loaded, or this machine has no parallel port. Load them with 'sudo "
              "modprobe -a parport_pc ppdev'; if the device still does not appear, check that the port "
              "is enabled in the firmware setup. Without a parallel port, --gpio "
              "CHIP:CLOCK,DATA,ENABLE drives the chip from GPIO lines (a Raspberry Pi's header or a "
              "USB adapter), and --simulate tries the tool on the virtual chip with no hardware at "
              "all.\n");
    const testing::ProgramRun gpio = runSender("--gpio /nonexistent/gpiochip9:0,1,2 --ratio 9820");
    EXPECT_EQ(gpio.status, 1);
    // Only the start is compared, because the GPIO message goes on to tell which chips this
    // machine has, and that differs from one machine to the next.
    EXPECT_EQ(gpio.out.rfind("saa1057-send: /nonexistent/gpiochip9: No such file or directory.", 0), 0u)
        << gpio.out;
}

TEST(SendProgram, PrintsEveryFrameOfASweepFromAListOnStandardInput) {
    // The list holds a comment line, an empty line and a comment after a value, none of which
    // makes a step. Word B must appear once, ahead of both passes, and the second pass starts
    // again at the top of the list.
    const testing::ProgramRun run = testing::runProgram(
        "printf '# stations\\n98.2\\n\\n8750  # a ratio\\n' | " SAA1057_SEND
        " --simulate --list - --current 2.3 --repeat 2");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "B 1101110100000000 reference=\"1 Khz Reference frequency\" current=\"2.3\" "
              "load-mode=\"Load mode - asynchronous\" phase-mode=\"Automatic off\" "
              "current-switching=\"Current always on\" test-pin=\"1\"\n"
              "A 0010011001011100 ratio=9820 mhz=98.2\n"
              "A 0010001000101110 ratio=8750 mhz=87.5\n"
              "A 0010011001011100 ratio=9820 mhz=98.2\n"
              "A 0010001000101110 ratio=8750 mhz=87.5\n");
}

TEST(SendProgram, SendsNothingOfAListWithABadLine) {
    const testing::ProgramRun run =
        testing::runProgram("printf '98.2\\n87.5\\n# x\\n108.005\\n' | " SAA1057_SEND " --simulate --list -");
    EXPECT_EQ(run, (testing::ProgramRun{2,
                                        "saa1057-send: --list \"-\": line 4 \"108.005\": not on the 10 kHz grid "
                                        "of the 1 kHz reference; the nearest are 108 and 108.01 MHz\n"
                                        "(see saa1057-send --help)\n"}));
}

// On a terminal (script(1) gives the program one) standard error shows each step in place; the
// tests above see none of it, their standard error being no terminal.
TEST(SendProgram, ShowsTheStepOnATerminalOnly) {
    // The redirection stands inside script's quotes, so the program loses only its standard output
    // and keeps the terminal for standard error. With -e script hands on the program's exit
    // status, and -q keeps its own notices out of the text.
    const testing::ProgramRun run =
        testing::runProgram("script -qec '" SAA1057_SEND " --trace --sweep 87.5:87.6:0.1 > /dev/null' /dev/null");
    // Each step begins with a carriage return and so overwrites the one before; the line break
    // comes once, at the end. The terminal turns that break into \r\n.
    EXPECT_EQ(run, (testing::ProgramRun{0, "\rstep 1 of 2: 87.5 MHz (ratio 8750)\rstep 2 of 2: 87.6 MHz (ratio 8760)\r\n"}));
    // Standard error to the test's pipe, standard output away.
    EXPECT_EQ(testing::runProgram("{ " SAA1057_SEND " --trace --sweep 87.5:87.6:0.1 > /dev/null; }"),
              (testing::ProgramRun{0, ""}));
}

// Stopped between frames: the last frame line is the step the message names, and the program
// ended by the signal, as a shell sees it. The shell starts a background job with SIGQUIT
// ignored, so the sender gets it back at its default; its core is not written.
TEST(SendProgram, EndsASweepOnAnEndingSignalAfterTheFrameAndSaysHowFarItGot) {
    // A shell reports a program ended by a signal as 128 plus the signal's number: 15 for TERM
    // gives 143, 3 for QUIT gives 131.
    const std::pair<std::string, std::string> cases[] = {{"TERM", "143"}, {"QUIT", "131"}};
    for (const auto& [signal, status] : cases) {
        // The sweep has 11 ratios times 60 passes, 660 steps, and with 20 ms on each it lasts some
        // 13 seconds, so the signal after half a second lands well inside it. Output and message
        // go to separate files and are printed after the sender has ended, which fixes their
        // order. A shorter sweep or dwell could end before the signal comes.
        const testing::ProgramRun run = testing::runProgram(
            "ulimit -c 0; d=$(mktemp -d); env --default-signal=QUIT " SAA1057_SEND " --simulate --sweep-ratio 8750:8760:1 --dwell 20ms "
            "--repeat 60 > $d/out 2> $d/err & pid=$!; sleep 0.5; kill -" + signal +
            " $pid; wait $pid 2> /dev/null; echo \"status $?\"; tail -n 1 $d/out; cat $d/err; rm -r $d");
        // "status N", the last frame line, the message: the step is not known beforehand.
        const auto lines = [&run] {
            std::vector<std::string> split;
            // A last line without a line break is kept as well: substr stops at the end of the
            // text even when find gives npos, and from is then set to the size so that the loop
            // ends.
            for (std::size_t from = 0; from < run.out.size();) {
                const std::size_t end = run.out.find('\n', from);
                split.push_back(run.out.substr(from, end - from));
                from = end == std::string::npos ? run.out.size() : end + 1;
            }
            return split;
        }();
        // This has to stop the test and not just note a failure, because the lines are indexed
        // below.
        ASSERT_EQ(lines.size(), 3u) << run.out;
        EXPECT_EQ(lines[0], "status " + status);
        const std::size_t ratioAt = lines[1].find(" ratio=");
        ASSERT_NE(ratioAt, std::string::npos) << run.out;
        // The ratio can be cut out as four characters because the sweep stays between 8750 and
        // 8760. The frequency is taken up to the end of its line, which works as long as the sweep
        // stays within 70 to 120 MHz, where no note about the rated input follows.
        const std::string ratio = lines[1].substr(ratioAt + 7, 4);
        const std::string mhz = lines[1].substr(lines[1].find(" mhz=") + 5);
        const std::string before = "saa1057-send: stopped by SIG" + signal + " after step ";
        const std::string step = lines[2].substr(before.size(), lines[2].find(' ', before.size()) - before.size());
        EXPECT_TRUE(!step.empty() && step.find_first_not_of("0123456789") == std::string::npos) << run.out;
        // The step is read out of the message itself, while the frequency and the ratio come from
        // the last frame line. The comparison therefore fails if the message names another step's
        // frequency than the one last sent.
        EXPECT_EQ(lines[2], before + step + " of 660 (" + mhz + " MHz, ratio " + ratio + "); the lines are idle") << run.out;
    }
}

// Output that cannot be written is a failure, said once, after the frame went out whole, with
// the reason of the first write that failed (a later flush finds only a stream in error).
TEST(SendProgram, SaysWriteErrorAndExitsWithStatusOneWhenStandardOutputFails) {
    // /dev/full refuses each write for lack of space, and >&- starts the program with standard
    // output closed; the two must give different system reasons. The help and the version are
    // output like the rest, so losing them is a failure too.
    const std::pair<const char*, const char*> cases[] = {
        {"--trace --mhz 98.2 > /dev/full", "saa1057-send: write error on standard output: No space left on device\n"},
        {"--simulate --mhz 98.2 > /dev/full", "saa1057-send: write error on standard output: No space left on device\n"},
        {"--help > /dev/full", "saa1057-send: write error on standard output: No space left on device\n"},
        {"--version > /dev/full", "saa1057-send: write error on standard output: No space left on device\n"},
        {"--trace --mhz 98.2 >&-", "saa1057-send: write error on standard output: Bad file descriptor\n"},
        {"--help >&-", "saa1057-send: write error on standard output: Bad file descriptor\n"},
    };
    for (const auto& [arguments, message] : cases) {
        // Only standard output is redirected; standard error still reaches the test.
        const testing::ProgramRun run =
            testing::runProgram(std::string("{ " SAA1057_SEND " ") + arguments + "; }");
        EXPECT_EQ(run, (testing::ProgramRun{1, message})) << arguments;
    }
}

// A sweep whose output is lost ends after that frame, as on a signal: even one that repeats
// for ever. (The time limit only ends a sweep that would not stop by itself: status 124.)
TEST(SendProgram, EndsASweepWhoseOutputIsLostAfterTheFrame) {
    const std::string lost = "saa1057-send: write error on standard output: ";
    // The step counts follow from the sweeps: 7370 to 7570 by 1 is 201 steps, and a sweep that
    // repeats forever has no total to name. In the trace case word B goes out first and its lines
    // are the ones lost, so the sweep stops before its first step.
    const std::pair<const char*, std::string> cases[] = {
        {"--simulate --sweep-ratio 7370:7570:1 > /dev/full",
         lost + "No space left on device; stopped after step 1 of 201 (73.7 MHz, ratio 7370); the lines are idle\n"},
        {"--simulate --sweep-ratio 7370:7371:1 --repeat forever > /dev/full",
         lost + "No space left on device; stopped after step 1 (73.7 MHz, ratio 7370); the lines are idle\n"},
        {"--trace --current 2.3 --sweep 98.2:98.3:0.1 --repeat forever > /dev/full",
         lost + "No space left on device; stopped before the first step; the lines are idle\n"},
        {"--simulate --sweep-ratio 7370:7371:1 --repeat forever >&-",
         lost + "Bad file descriptor; stopped after step 1 (73.7 MHz, ratio 7370); the lines are idle\n"},
    };
    for (const auto& [arguments, message] : cases) {
        const testing::ProgramRun run = testing::runProgram(std::string("{ timeout 20 " SAA1057_SEND " ") + arguments + "; }");
        EXPECT_EQ(run, (testing::ProgramRun{1, message})) << arguments;
    }
}

// Each frame's lines reach a pipe or a file as the frame goes, not when the program ends: the
// first step's are read while the sweep dwells a minute on it. The wait for them is bounded.
TEST(SendProgram, EachFramesLinesGoOutWithTheFrame) {
    // A single send of the same ratio gives the same writes as the sweep's first step, so its
    // trace serves as the expected text: 53 lines for ratio 7370, whose word has seven ones and
    // nine zeros.
    const std::string firstStepTrace = runSender("--trace --ratio 7370").out;
    const struct {
        const char* target;
        std::string firstStep;
    } targets[] = {{"--simulate", "A 0001110011001010 ratio=7370 mhz=73.7\n"}, {"--trace", firstStepTrace}};
    for (const auto& [target, firstStep] : targets) {
        // Both kinds of target are tried because standard output is usually buffered in blocks for
        // either one, and the lines would then stay in the program until the buffer filled or it
        // ended.
        for (const bool toPipe : {true, false}) {
            // This count tells head when to stop and the waiting loop when enough has arrived; a
            // count that is too high would make the loop run to its limit.
            const std::string lines = std::to_string(std::count(firstStep.begin(), firstStep.end(), '\n'));
            const std::string send = SAA1057_SEND " " + std::string(target) + " --sweep-ratio 7370:7371:1 --dwell 60s";
            // The got file is created first so that wc has something to read from the start. The
            // loop waits at most 200 times 0.1 s, 20 seconds, well under the 60 s dwell, so lines
            // seen in that time cannot come from the end of the program. kill -0 sends no signal;
            // it only asks whether the sender is still there. pid is set before head goes to the
            // background, or $! would name head.
            const testing::ProgramRun run = testing::runProgram(
                "d=$(mktemp -d); : > $d/got; " +
                (toPipe ? "mkfifo $d/out; " + send + " > $d/out 2> /dev/null & pid=$!; head -n " + lines +
                              " $d/out > $d/got & "
                        : send + " > $d/got 2> /dev/null & pid=$!; ") +
                "i=0; while [ $(wc -l < $d/got) -lt " + lines +
                " ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i+1)); done; "
                "cat $d/got; kill -0 $pid && echo still sweeping; kill $pid; wait $pid; rm -r $d");
            // "still sweeping" is printed only if the sender was alive after its lines had been
            // read, which rules out that they came out as it ended.
            EXPECT_EQ(run.out, firstStep + "still sweeping\n") << target << (toPipe ? " into a pipe" : " into a file");
        }
    }
}

}  // namespace
}  // namespace saa1057::cli
