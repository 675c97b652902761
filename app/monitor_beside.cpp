#include "monitor_beside.hpp"

#include <QAction>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>

namespace app {
namespace {

constexpr int kGap = 16;  // between the panel and the window beside it

// `start` moved as little as needed to put [start, start + length) inside [low, high).
int keptWithin(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length));
}

int coveredArea(const QRect& panel, const QRect& window) {
    const QRect covered = panel.intersected(window);
    return covered.isEmpty() ? 0 : covered.width() * covered.height();
}

void placeAndShow(QWidget& panel, QWidget& beside) {
    if (!beside.testAttribute(Qt::WA_Resized)) {
        beside.adjustSize();  // the size it will be shown at
    }
    // Before it is shown the window has no frame of its own yet; the panel's is the same kind.
    const QSize frame = panel.frameGeometry().size() - panel.size();
    const QRect available = panel.screen()->availableGeometry();
    const QPoint place = placeBeside(panel.frameGeometry(), beside.size() + frame, available);
    beside.move(place);
    beside.setAttribute(Qt::WA_ShowWithoutActivating);  // the operator works the panel
    beside.show();
    if (coveredArea(panel.frameGeometry(), QRect(place, beside.size() + frame)) > 0) {
        panel.raise();  // what the screen cannot hold beside it goes under the panel
    }
}

// Shows the window beside the panel at the panel's first exposure, then goes.
class ShowOnExposure : public QObject {
public:
    ShowOnExposure(QWidget& panel, QWidget& beside) : QObject(&beside), panel_(panel), beside_(beside) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && panel_.windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            placeAndShow(panel_, beside_);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& panel_;
    QWidget& beside_;
};

}  // namespace

QPoint placeBeside(const QRect& panel, const QSize& size, const QRect& available) {
    const int availableRight = available.x() + available.width();
    const int availableBottom = available.y() + available.height();
    const int alongX = keptWithin(panel.x(), size.width(), available.x(), availableRight);
    const int alongY = keptWithin(panel.y(), size.height(), available.y(), availableBottom);
    const std::array sides{
        QPoint(panel.x() + panel.width() + kGap, alongY),   // right
        QPoint(panel.x() - kGap - size.width(), alongY),    // left
        QPoint(alongX, panel.y() + panel.height() + kGap),  // below
        QPoint(alongX, panel.y() - kGap - size.height()),   // above
    };
    for (const QPoint& side : sides) {
        if (available.contains(QRect(side, size))) {
            return side;
        }
    }
    const int right = keptWithin(availableRight, size.width(), available.x(), availableRight);
    const int bottom = keptWithin(availableBottom, size.height(), available.y(), availableBottom);
    const std::array corners{QPoint(right, bottom), QPoint(available.x(), bottom),
                             QPoint(right, available.y()), available.topLeft()};
    return *std::min_element(corners.begin(), corners.end(), [&](const QPoint& a, const QPoint& b) {
        return coveredArea(panel, QRect(a, size)) < coveredArea(panel, QRect(b, size));
    });
}

void showBeside(QWidget& panel, QWidget& beside) {
    panel.winId();  // its window, to watch
    if (panel.windowHandle()->isExposed()) {
        placeAndShow(panel, beside);
    } else {
        panel.windowHandle()->installEventFilter(new ShowOnExposure(panel, beside));
    }
}

void offerMonitor(QWidget& panel, QWidget& monitor) {
    auto* show = new QAction(QString::fromStdString(std::string(window::commandKey(window::Command::ShowMonitor).caption)), &panel);
    show->setObjectName("actShowMonitor");
    show->setShortcut(kShowMonitorKey);
    show->setShortcutVisibleInContextMenu(true);
    QObject::connect(show, &QAction::triggered, &monitor, [&monitor] {
        monitor.show();
        monitor.raise();
        monitor.activateWindow();
    });
    panel.addAction(show);
    panel.setContextMenuPolicy(Qt::ActionsContextMenu);
}

}  // namespace app
