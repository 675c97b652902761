#include "serial_lines.hpp"

#include <gtest/gtest.h>

#include <set>

namespace saa1057 {
namespace {

TEST(SerialLines, ADeviceAloneIsAUsbTtlAdapterWiredStraightToTheChip) {
    const SerialLines lines = parseSerialLines("/dev/ttyUSB0");
    EXPECT_EQ(lines.device, "/dev/ttyUSB0");
    EXPECT_EQ(lines.line(BusLine::Clock).output, SerialOutput::Txd);
    EXPECT_TRUE(lines.line(BusLine::Clock).inverted);
    EXPECT_EQ(lines.line(BusLine::Data).output, SerialOutput::Rts);
    EXPECT_TRUE(lines.line(BusLine::Data).inverted);
    EXPECT_EQ(lines.line(BusLine::Enable).output, SerialOutput::Dtr);
    EXPECT_TRUE(lines.line(BusLine::Enable).inverted);
    EXPECT_EQ(lines.describe(), "/dev/ttyUSB0: clock !TXD, data !RTS, enable !DTR");
}

TEST(SerialLines, ReadsTheDeviceAndTheMappingAfterTheLastColon) {
    const struct {
        const char* text;
        const char* described;
    } cases[] = {
        {"/dev/ttyS0:DTR,RTS,TXD", "/dev/ttyS0: clock DTR, data RTS, enable TXD"},
        {"COM3: !rts , dtr,txd", "COM3: clock !RTS, data DTR, enable TXD"},
        {"\\\\.\\COM12:TXD,!DTR,!RTS", "\\\\.\\COM12: clock TXD, data !DTR, enable !RTS"},
        // A by-path name holds colons; what follows the last one names no output.
        {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0",
         "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0: clock !TXD, data !RTS, enable !DTR"},
        {"usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0:!TXD,RTS,!DTR",
         "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0: clock !TXD, data RTS, enable !DTR"},
        {"./\x1b[31mtty", "\"./\\x1B[31mtty\": clock !TXD, data !RTS, enable !DTR"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseSerialLines(c.text).describe(), c.described) << c.text;
    }
}

// Of the 48 ways to give the three lines, only those where neither the kernel's open (DTR and
// RTS asserted in one write; on the 8250 the break turned off) nor a freshly plugged adapter
// (DTR and RTS deasserted, no break) moves the clock while enable is at frame level.
TEST(SerialLines, TakesExactlyTheMappingsTheOpenCannotClockIntoTheChip) {
    const char* outputs[] = {"DTR", "!DTR", "RTS", "!RTS", "TXD", "!TXD"};
    std::set<std::string> taken;
    for (const char* clock : outputs) {
        for (const char* data : outputs) {
            for (const char* enable : outputs) {
                const std::string mapping = std::string(clock) + "," + data + "," + enable;
                try {
                    parseSerialLines("/dev/ttyS1:" + mapping);
                    taken.insert(mapping);
                } catch (const SerialLinesError&) {
                }
            }
        }
    }
    EXPECT_EQ(taken, (std::set<std::string>{
                         "TXD,DTR,!RTS",  "TXD,!DTR,!RTS",  "!TXD,DTR,!RTS",  "!TXD,!DTR,!RTS",
                         "TXD,RTS,!DTR",  "TXD,!RTS,!DTR",  "!TXD,RTS,!DTR",  "!TXD,!RTS,!DTR",
                         "DTR,RTS,TXD",   "DTR,!RTS,TXD",   "!DTR,RTS,TXD",   "!DTR,!RTS,TXD",
                         "RTS,DTR,TXD",   "RTS,!DTR,TXD",   "!RTS,DTR,TXD",   "!RTS,!DTR,TXD",
                     }));
}

TEST(SerialLines, RefusesBadTextWithOneMessageEach) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "give the serial port first, DEVICE[:CLOCK,DATA,ENABLE], such as /dev/ttyUSB0:!TXD,!RTS,!DTR"},
        {":DTR,RTS,TXD", "give the serial port first, DEVICE[:CLOCK,DATA,ENABLE], such as "
                         "/dev/ttyUSB0:!TXD,!RTS,!DTR"},
        {"/dev/ttyUSB0:DTR,RTS", "give three lines after the port, DEVICE[:CLOCK,DATA,ENABLE], not 2; "
                                 "such as /dev/ttyUSB0:!TXD,!RTS,!DTR"},
        {"/dev/ttyUSB0:TXD", "give three lines after the port, DEVICE[:CLOCK,DATA,ENABLE], not 1; such "
                             "as /dev/ttyUSB0:!TXD,!RTS,!DTR"},
        {"/dev/ttyUSB0:DTR,RTS,TXD,CTS", "give three lines after the port, DEVICE[:CLOCK,DATA,ENABLE], "
                                         "not 4; such as /dev/ttyUSB0:!TXD,!RTS,!DTR"},
        {"/dev/ttyUSB0:DTR,CTS,TXD", "the data line CTS is none of DTR, RTS and TXD; each of DTR, RTS and "
                                     "TXD once, a leading ! for an inverted line"},
        {"/dev/ttyUSB0:!!TXD,RTS,!DTR", "the clock line !!TXD is none of DTR, RTS and TXD; each of DTR, "
                                        "RTS and TXD once, a leading ! for an inverted line"},
        {"/dev/ttyUSB0:TXD,,!DTR", "no data line given; each of DTR, RTS and TXD once, a leading ! for "
                                   "an inverted line"},
        {"/dev/ttyUSB0:TXD,\x1b[2J,!DTR", "the data line \"\\x1B[2J\" is none of DTR, RTS and TXD; each of "
                                          "DTR, RTS and TXD once, a leading ! for an inverted line"},
        {"/dev/ttyUSB0:TXD,!TXD,!DTR", "the clock and data lines are both TXD; each bus line needs a line "
                                       "of its own"},
        {"/dev/ttyUSB0:TXD,RTS,!rts", "the data and enable lines are both RTS; each bus line needs a line "
                                      "of its own"},
        {"/dev/ttyS0:TXD,RTS,DTR", "clock TXD, enable DTR: the kernel asserts DTR and RTS at every open of "
                                   "the port, which would open a frame while the open moves the other "
                                   "lines; put enable on !DTR, !RTS or TXD"},
        {"/dev/ttyS0:DTR,RTS,!TXD", "clock DTR, enable !TXD: the break is off on an adapter just plugged "
                                    "in and after every open and close of an 8250 port, which would hold a "
                                    "frame open while the open moves DTR and RTS; put enable on !DTR, !RTS "
                                    "or TXD"},
        {"/dev/ttyS0:!RTS,TXD,!DTR", "clock !RTS, enable !DTR: the first open after the adapter is plugged "
                                     "in asserts DTR and RTS in one write, so the clock would move in the "
                                     "instant enable leaves frame level; put the clock on TXD or !TXD"},
    };
    for (const auto& c : cases) {
        try {
            parseSerialLines(c.text);
            ADD_FAILURE() << c.text << " was taken";
        } catch (const SerialLinesError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.text;
        }
    }
}

}  // namespace
}  // namespace saa1057
