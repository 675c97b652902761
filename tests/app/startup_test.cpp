// The program's start with a port that cannot be had.
#include <QMessageBox>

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
              "/dev/parport0: the device went away (No such device)\n");
    EXPECT_EQ(dialog.seen, 1);
    EXPECT_EQ(dialog.text, "/dev/parport0: the device went away (No such device)");
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<Form1*>(window) && window->isVisible());
    }
    EXPECT_TRUE(port.events().empty());
}

}  // namespace
}  // namespace panel::testing
