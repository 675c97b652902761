// The program's start with a port that cannot be had.
#include <QMessageBox>
#include <QTimer>

#include "fake_gpio.hpp"
#include "panel_fixture.hpp"
#include "startup.hpp"

namespace panel::testing {
namespace {

TEST(StartUpFailure, TellsTheReasonNeverShowsTheWindowAndFails) {
    SwitchablePort port;
    port.failing = true;
    DialogCatcher dialog;
    ::testing::internal::CaptureStderr();
    const int status = app::runPanel(port);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 1);
    // Qt's offscreen platform may add notes of its own after the message.
    EXPECT_EQ(stderrText.substr(0, stderrText.find('\n') + 1),
              "saa1057-panel: /dev/parport0: the device went away (No such device)\n");
    EXPECT_EQ(dialog.seen, 1);
    EXPECT_EQ(dialog.text, "/dev/parport0: the device went away (No such device)");
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<Form1*>(window) && window->isVisible());
    }
    EXPECT_TRUE(port.events().empty());
}

// On GPIO lines the window's footer names the chip and the lines, and the load sequence
// reaches them: the lines are requested and written.
TEST(StartUpOnGpio, TheFooterNamesTheChipAndTheLines) {
    saa1057::testing::FakeGpio system;
    system.chips = saa1057::testing::raspberryPi();
    saa1057::GpioPort port(saa1057::parseGpioLines("gpiochip0:GPIO17,GPIO27,!GPIO22"), system);
    QString footer;
    QTimer::singleShot(0, [&footer] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<Form1*>(window) && window->isVisible()) {
                footer = window->findChild<QLabel*>("Label6")->text();
            }
        }
        QApplication::closeAllWindows();
    });
    EXPECT_EQ(app::runPanel(port), 0);
    EXPECT_EQ(footer, "Port: gpiochip0: clock GPIO17, data GPIO27, enable !GPIO22");
    // The load sequence's writes go through the requested lines: word A at the start ratio,
    // then the lines to idle.
    const auto request = std::find(system.calls.begin(), system.calls.end(),
                                   "request 5 lines 17 27 !22 values 0x0 pull-down 0x3 pull-up 0x4 as saa1057");
    ASSERT_NE(request, system.calls.end());
    const auto sets = std::count_if(system.calls.begin(), system.calls.end(),
                                    [](const std::string& call) { return call.rfind("set ", 0) == 0; });
    EXPECT_EQ(std::count_if(request, system.calls.end(),
                            [](const std::string& call) { return call.rfind("set 9 ", 0) == 0; }),
              sets);
    EXPECT_EQ(sets, 51);
}

// A chip that is not there: the GPIO port's message, and no window.
TEST(StartUpOnGpio, AMissingChipIsToldAndTheWindowNeverShows) {
    DialogCatcher dialog;
    ::testing::internal::CaptureStderr();
    saa1057::PortChoice choice;
    choice.gpio = saa1057::parseGpioLines("/nonexistent/gpiochip9:0,1,2");
    const int status = app::runOnPort(choice);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    const std::string told = "/nonexistent/gpiochip9: No such file or directory. There is no such GPIO chip; the chips here: ";
    EXPECT_EQ(stderrText.substr(0, told.size() + 15), "saa1057-panel: " + told);
    EXPECT_EQ(dialog.seen, 1);
    EXPECT_EQ(dialog.text.left(static_cast<int>(told.size())).toStdString(), told);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<Form1*>(window) && window->isVisible());
    }
}

}  // namespace
}  // namespace panel::testing
