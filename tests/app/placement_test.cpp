// The bus monitor beside the panel, kept on the screen's area for windows.
#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include "bus_monitor.hpp"
#include "monitor_beside.hpp"
#include "panel_fixture.hpp"
#include "virtual_chip.hpp"

namespace panel::testing {
namespace {

TEST(PlaceBeside, BesideThePanelElseBelowOrAboveElseWhereItCoversLeast) {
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
        {"panel low on the screen: raised", {100, 900, 340, 380}, {400, 300}, {0, 0, 1920, 1080}, {456, 780}},
        {"second screen under a top bar", {1930, 10, 340, 380}, {400, 300}, {1920, 30, 1280, 994}, {2286, 30}},
        {"a window manager's centred panel", {790, 346, 341, 383}, {692, 497}, {0, 0, 1920, 1080}, {1147, 346}},
        {"no room beside: below", {300, 50, 340, 380}, {600, 300}, {0, 0, 1024, 768}, {300, 446}},
        {"below, kept on the screen", {600, 50, 340, 380}, {600, 300}, {0, 0, 1024, 768}, {424, 446}},
        {"no room beside nor below: above", {300, 400, 340, 360}, {600, 300}, {0, 0, 1024, 768}, {300, 84}},
        {"no room anywhere: the corner that covers least", {100, 100, 340, 380}, {400, 300}, {0, 0, 800, 600}, {400, 300}},
        {"1024 x 600, centred: covers least, low", {341, 106, 341, 388}, {692, 476}, {0, 0, 1024, 600}, {332, 124}},
        {"covers least at the top left", {500, 250, 340, 380}, {560, 400}, {0, 0, 1000, 700}, {0, 0}},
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

// Once closed, the monitor comes back from the panel's key and from its context menu, on top.
TEST_F(PanelTest, TheClosedBusMonitorOpensAgainFromTheKeyAndTheMenu) {
    saa1057::VirtualChip chip;
    monitor::BusMonitor monitor(chip);
    app::showBeside(*form, monitor);
    app::offerMonitor(*form, monitor);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor));

    monitor.close();
    ASSERT_FALSE(monitor.isVisible());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(monitor.isVisible()) << "Ctrl+M";

    monitor.close();
    ASSERT_FALSE(monitor.isVisible());
    // The window's own menu runs a loop of its own: it is read and used from inside that loop.
    QStringList items;
    QTimer::singleShot(0, [&items] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        for (QAction* action : menu->actions()) {
            items << action->text() + " " + action->shortcut().toString();
        }
        menu->actions().front()->trigger();
        menu->close();
    });
    auto* label = form->findChild<QLabel*>("lblSLA");
    QContextMenuEvent event(QContextMenuEvent::Mouse, label->rect().center(),
                            label->mapToGlobal(label->rect().center()));
    QApplication::sendEvent(label, &event);
    EXPECT_EQ(items, QStringList{"Bus monitor Ctrl+M"});
    EXPECT_TRUE(monitor.isVisible()) << "the window's context menu";

    // The boxes' own menus offer it too, after their editing actions and Tune to….
    monitor.close();
    auto* box = form->findChild<QLineEdit*>("txtFM");
    QContextMenuEvent onBox(QContextMenuEvent::Keyboard, box->rect().center(), box->mapToGlobal(box->rect().center()));
    QApplication::sendEvent(box, &onBox);
    auto* boxMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(boxMenu, nullptr);
    QAction* last = boxMenu->actions().back();
    EXPECT_EQ(last->text(), "Bus monitor");
    last->trigger();
    boxMenu->close();
    EXPECT_TRUE(monitor.isVisible()) << "a box's context menu";
}

}  // namespace
}  // namespace panel::testing
