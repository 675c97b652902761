// The bus monitor beside the panel, kept on the screen's area for windows.
#include <QScreen>

#include "bus_monitor.hpp"
#include "panel_fixture.hpp"
#include "startup.hpp"
#include "virtual_chip.hpp"

namespace panel::testing {
namespace {

TEST(PlaceBeside, RightOfThePanelElseLeftAlwaysOnTheScreen) {
    struct Case {
        const char* where;
        QRect panel;
        QSize size;
        QRect available;
        QPoint place;
    };
    const Case cases[] = {
        {"room on the right", {100, 100, 340, 380}, {400, 300}, {0, 0, 1920, 1080}, {456, 100}},
        {"panel at the right edge: left of it", {1500, 100, 340, 380}, {400, 300}, {0, 0, 1920, 1080}, {1084, 100}},
        {"room on neither side: over the panel's side", {100, 100, 340, 380}, {400, 300}, {0, 0, 800, 600}, {400, 100}},
        {"panel low on the screen: raised", {100, 900, 340, 380}, {400, 300}, {0, 0, 1920, 1080}, {456, 780}},
        {"second screen under a top bar", {1930, 10, 340, 380}, {400, 300}, {1920, 30, 1280, 994}, {2286, 30}},
        {"larger than the screen: its top left corner", {100, 100, 340, 380}, {900, 700}, {0, 0, 800, 600}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::placeBeside(c.panel, c.size, c.available), c.place) << c.where;
    }
}

// A panel at the right edge of the offscreen platform's small screen: the monitor would run off it.
TEST_F(PanelTest, TheBusMonitorOpensBesideThePanelOnTheScreen) {
    const QRect available = form->screen()->availableGeometry();
    form->move(available.topLeft() + QPoint(available.width() - form->frameGeometry().width(), 0));
    saa1057::VirtualChip chip;
    monitor::BusMonitor monitor(chip);
    app::showBeside(*form, monitor);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor));
    EXPECT_TRUE(available.contains(monitor.frameGeometry()))
        << monitor.frameGeometry().x() << "," << monitor.frameGeometry().y() << " "
        << monitor.frameGeometry().width() << "x" << monitor.frameGeometry().height();
}

}  // namespace
}  // namespace panel::testing
