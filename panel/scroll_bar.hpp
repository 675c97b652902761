#pragma once

#include <QScrollBar>

#include "description.hpp"

namespace panel {

// A scroll bar whose keys move the thumb the way they point: Right, Down and Page Down towards
// the maximum, Left, Up and Page Up towards the minimum, Home and End to the ends, with Shift,
// Ctrl or the keypad as without. Qt's own scroll bar turns Right and Down the other way round.
// The wheel is the behaviour's (Form1Model::wheeled), reported by the window.
class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    using QScrollBar::QScrollBar;

    // Ends a press on an arrow or the trough as if the mouse had been let go: the step does not
    // repeat, and a release that a dialog swallowed cannot leave it pressed. A held thumb is
    // left alone, since letting it go would move the value.
    void letGo();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Shows the keyboard's focus, which the default style does not draw on a scroll bar.
    void paintEvent(QPaintEvent* event) override;
};

// Qt's key for a key of the window's scroll bars.
Qt::Key keyOf(window::BarKey key);

}  // namespace panel
