#include "panel_options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace winpanel {
namespace {

const std::string kSeeHelp = "\nsaa1057-panel --help lists the options.";

TEST(WindowsPanelOptions, ThePortIsLptOneOrABaseAddress) {
    struct Case {
        std::vector<std::string> arguments;
        std::string device;
        std::uint16_t base;
        bool simulate;
    };
    for (const Case& c : {Case{{}, "LPT1", 0x378, false}, Case{{"--port", "lpt1"}, "lpt1", 0x378, false},
                          Case{{"--port", "0xD010"}, "0xD010", 0xD010, false},
                          Case{{"--port=0xe000"}, "0xe000", 0xE000, false}, Case{{"--simulate"}, "LPT1", 0x378, true}}) {
        const PanelOptions options = parsePanelArguments(c.arguments);
        EXPECT_FALSE(options.exitNow) << options.message;
        EXPECT_EQ(options.device, c.device);
        EXPECT_EQ(options.base, c.base) << c.device;
        EXPECT_EQ(options.simulate, c.simulate);
    }
}

TEST(WindowsPanelOptions, ASerialPortTakesTheLinesItNames) {
    const PanelOptions plain = parsePanelArguments({"--serial", "COM5"});
    EXPECT_FALSE(plain.exitNow) << plain.message;
    ASSERT_TRUE(plain.serial);
    EXPECT_EQ(plain.serial->describe(), "COM5: clock !TXD, data !RTS, enable !DTR");
    const PanelOptions mapped = parsePanelArguments({"--serial=COM12:DTR,!RTS,TXD"});
    ASSERT_TRUE(mapped.serial) << mapped.message;
    EXPECT_EQ(mapped.serial->describe(), "COM12: clock DTR, data !RTS, enable TXD");
    EXPECT_FALSE(parsePanelArguments({"--port", "LPT1"}).serial);
}

TEST(WindowsPanelOptions, EachBadArgumentIsOneMessageAndStatusTwo) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    for (const Case& c : {
             Case{{"--port"}, "--port needs a value: LPT1 (0x378) or the base address of the port in hex, such as 0xD010."},
             Case{{"--port="}, "--port needs a value: LPT1 (0x378) or the base address of the port in hex, such as 0xD010."},
             Case{{"--port", "0xD011"}, "--port \"0xD011\": not where a port's registers start, which is always a multiple "
                                        "of 4. Give the first address of the port's range, such as 0xD010 of 0xD010-0xD017."},
             Case{{"--port", "LPT1", "--port", "0xD010"}, "--port is given twice."},
             Case{{"--simulate", "--port", "LPT1"}, "give only one of --port, --serial and --simulate."},
             Case{{"--serial", "COM5", "--port", "LPT1"}, "give only one of --port, --serial and --simulate."},
             Case{{"--simulate", "--serial=COM5"}, "give only one of --port, --serial and --simulate."},
             Case{{"--serial"}, "--serial needs a value: COM1 to COM256 (or \\\\.\\COMn)."},
             Case{{"--serial="}, "--serial needs a value: COM1 to COM256 (or \\\\.\\COMn)."},
             Case{{"--serial", "COM5:DTR,DTR,RTS"},
                  "--serial \"COM5:DTR,DTR,RTS\": the clock and data lines are both DTR; each bus line needs a "
                  "line of its own."},
             Case{{"--gpio", "x"}, "Unknown option \"--gpio\"."},
             Case{{"LPT1"}, "unexpected argument \"LPT1\"."},
             Case{{"--simulate=yes"}, "Unknown option \"--simulate=yes\"."},
         }) {
        const PanelOptions options = parsePanelArguments(c.arguments);
        EXPECT_TRUE(options.exitNow) << c.message;
        EXPECT_EQ(options.exitStatus, 2) << c.message;
        EXPECT_EQ(options.message, c.message + kSeeHelp);
    }
}

TEST(WindowsPanelOptions, HelpAndVersionEndWithStatusZero) {
    const PanelOptions version = parsePanelArguments({"--version"});
    EXPECT_TRUE(version.exitNow);
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.message.rfind("saa1057-panel 1.", 0), 0u) << version.message;
    for (const char* asked : {"--help", "/?", "-?"}) {
        EXPECT_EQ(parsePanelArguments({asked}).message, parsePanelArguments({"-h"}).message) << asked;
    }
    const PanelOptions help = parsePanelArguments({"-h"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.message.substr(0, help.message.find('\n')), "Usage: saa1057-panel [--port PORT | --serial COMn[:CLOCK,DATA,ENABLE] | --simulate]");
    EXPECT_NE(help.message.find("  --port PORT   the port: LPT1 (0x378) or the base address of the port in hex, such as "
                                "0xD010; default LPT1\n"),
              std::string::npos)
        << help.message;
}

}  // namespace
}  // namespace winpanel
