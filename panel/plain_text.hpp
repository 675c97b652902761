#pragma once
// Text that may hold an outside value (a typed number, a device name, the system's reason) as
// Qt shows it: as it stands. Qt takes text that looks like markup for rich text, so that a
// typed "<h1>" would be a heading; the labels that show such text are set to Qt::PlainText.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace panel {

// The one message box of the window's caption, with `text` shown as it stands; returns once
// it is closed.
void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text);

// A tooltip (which Qt shows as rich text when it looks like markup) that shows `text` as it
// stands.
QString plainToolTip(const QString& text);

}  // namespace panel
