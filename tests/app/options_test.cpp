// The panel's command line, read before any window or port exists.
#include <gtest/gtest.h>

#include "options.hpp"
#include "run_program.hpp"
#include "saa1057_version.hpp"

namespace app {
namespace {

PanelOptions parse(QStringList arguments) {
    arguments.prepend("saa1057-panel");
    return parsePanelArguments(arguments);
}

TEST(PanelOptions, PickThePort) {
    const PanelOptions none = parse({});
    EXPECT_FALSE(none.exitNow);
    EXPECT_FALSE(none.simulate);
    EXPECT_EQ(none.device, "/dev/parport0");
    EXPECT_EQ(parse({"--port", "/dev/parport1"}).device, "/dev/parport1");
    EXPECT_EQ(parse({"--port=/dev/parport2"}).device, "/dev/parport2");
    EXPECT_TRUE(parse({"--simulate"}).simulate);
    EXPECT_FALSE(none.gpio);

    const PanelOptions onGpio = parse({"--gpio", "gpiochip0:GPIO17,GPIO27,!GPIO22"});
    EXPECT_FALSE(onGpio.exitNow);
    EXPECT_FALSE(onGpio.simulate);
    ASSERT_TRUE(onGpio.gpio);
    EXPECT_EQ(onGpio.gpio->describe(), "gpiochip0: clock GPIO17, data GPIO27, enable !GPIO22");
    EXPECT_EQ(parse({"--gpio=/dev/gpiochip1:4,5,6"}).gpio->describe(), "/dev/gpiochip1: clock 4, data 5, enable 6");
}

TEST(PanelOptions, HelpAndVersionExitAtOnceWithSuccess) {
    const PanelOptions help = parse({"--help"});
    EXPECT_TRUE(help.exitNow);
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_TRUE(help.message.startsWith("Usage: saa1057-panel [options]\n")) << help.message.toStdString();
    EXPECT_TRUE(help.message.contains("--simulate"));
    EXPECT_TRUE(help.message.contains("--gpio <CHIP:CLOCK,DATA,ENABLE>"));
    const PanelOptions version = parse({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.message, QString("saa1057-panel %1\n").arg(saa1057::kVersion));
}

TEST(PanelOptions, BadOptionsExitWithStatusTwoAndOneMessage) {
    const std::pair<QStringList, QString> cases[] = {
        {{"--bogus"}, "Unknown option 'bogus'."},
        {{"--port"}, "Missing value after '--port'."},
        {{"extra"}, "unexpected argument 'extra'."},
        {{"--simulate", "--port", "/dev/parport1"}, "give only one of --port, --gpio and --simulate."},
        {{"--gpio", "gpiochip0:0,1,2", "--port", "/dev/parport1"}, "give only one of --port, --gpio and --simulate."},
        {{"--simulate", "--gpio", "gpiochip0:0,1,2"}, "give only one of --port, --gpio and --simulate."},
        {{"--gpio"}, "Missing value after '--gpio'."},
        {{"--gpio", "gpiochip0:17,17,22"},
         "--gpio gpiochip0:17,17,22: the clock and data lines are both 17; each bus line needs a "
         "line of its own."},
        {{"--gpio", "gpiochip0"},
         "--gpio gpiochip0: give the chip and its three lines as CHIP:CLOCK,DATA,ENABLE, such as "
         "gpiochip0:GPIO17,GPIO27,GPIO22 or gpiochip0:17,27,!22."},
    };
    for (const auto& [arguments, reason] : cases) {
        const PanelOptions options = parse(arguments);
        EXPECT_TRUE(options.exitNow) << reason.toStdString();
        EXPECT_EQ(options.exitStatus, 2) << reason.toStdString();
        EXPECT_EQ(options.message, "saa1057-panel: " + reason + "\n(see saa1057-panel --help)\n");
    }
}

// The program itself, without a display: what it prints and its exit status.
saa1057::testing::ProgramRun runPanel(const std::string& arguments) {
    return saa1057::testing::runProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " SAA1057_PANEL_BINARY " " +
                                        arguments);
}

TEST(PanelProgram, ABadOptionExitsWithTwoBeforeAnyWindowOrPort) {
    EXPECT_EQ(runPanel("--simulate --bogus"),
              (saa1057::testing::ProgramRun{2, "saa1057-panel: Unknown option 'bogus'.\n(see saa1057-panel --help)\n"}));
}

TEST(PanelProgram, NoDisplayIsToldPlainly) {
    EXPECT_EQ(runPanel("--simulate"),
              (saa1057::testing::ProgramRun{1, "saa1057-panel: there is no display to open the window on (DISPLAY "
                                       "and WAYLAND_DISPLAY are not set). Start it from a desktop session, "
                                       "or use saa1057-send on a bench without a screen.\n"}));
}

}  // namespace
}  // namespace app
