#pragma once

#include <QScrollBar>

namespace panel {

// A scroll bar whose keys move the thumb the way they point: Right, Down and Page Down towards
// the maximum, Left, Up and Page Up towards the minimum, Home and End to the ends. Qt's own
// scroll bar turns Right and Down the other way round.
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
};

}  // namespace panel
