#pragma once
// The bus monitor beside the panel: where it opens, and how it opens again once closed.

#include <QKeySequence>
#include <QRect>
#include <QString>

#include "keys.hpp"

class QWidget;

namespace app {

// Shows the bus monitor and brings it to the front, from the panel's context menu and key.
inline const QKeySequence kShowMonitorKey(QString::fromStdString(window::keyText(window::Command::ShowMonitor)),
                                          QKeySequence::PortableText);

// Where a window of `size` (its frame included) goes beside `panel` (the panel's frame), inside
// `available`, the screen's area for windows: to the right, else to the left, below or above,
// wherever it fits whole without covering the panel; else in the corner of `available` where it
// covers the least of the panel.
QPoint placeBeside(const QRect& panel, const QSize& size, const QRect& available);

// Shows `beside` next to `panel` once the panel is on the screen (only then has a window manager
// put it where it stays and framed it), on the panel's screen, leaving the keyboard and the top
// to the panel. Give it before the panel is shown or after.
void showBeside(QWidget& panel, QWidget& beside);

// The panel's context menu and kShowMonitorKey show `monitor` again once it is closed.
void offerMonitor(QWidget& panel, QWidget& monitor);

}  // namespace app
