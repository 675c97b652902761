#include "scroll_bar.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <array>

#include "focus_frame.hpp"

namespace panel {
namespace {

struct KeyAction {
    Qt::Key key;
    QAbstractSlider::SliderAction action;
};

constexpr std::array kKeyActions{
    KeyAction{Qt::Key_Right, QAbstractSlider::SliderSingleStepAdd},
    KeyAction{Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
    KeyAction{Qt::Key_Left, QAbstractSlider::SliderSingleStepSub},
    KeyAction{Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},
    KeyAction{Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
    KeyAction{Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub},
    KeyAction{Qt::Key_Home, QAbstractSlider::SliderToMinimum},
    KeyAction{Qt::Key_End, QAbstractSlider::SliderToMaximum},
};

// Held with a key or the wheel, these change nothing: Qt would turn Left and Right round under
// them, and make a wheel notch a page. The keypad's arrows come with Qt::KeypadModifier.
constexpr Qt::KeyboardModifiers kIgnoredModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier;

bool onlyIgnoredHeld(Qt::KeyboardModifiers modifiers) {
    return (modifiers & ~kIgnoredModifiers) == Qt::NoModifier;
}

}  // namespace

void ScrollBar::letGo() {
    setRepeatAction(SliderNoAction);
    if (!isSliderDown()) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QScrollBar::mouseReleaseEvent(&release);
    }
}

void ScrollBar::keyPressEvent(QKeyEvent* event) {
    const auto* found = std::find_if(kKeyActions.begin(), kKeyActions.end(),
                                     [event](const KeyAction& k) { return k.key == event->key(); });
    if (found == kKeyActions.end() || !onlyIgnoredHeld(event->modifiers())) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    triggerAction(found->action);
    event->accept();
}

void ScrollBar::wheelEvent(QWheelEvent* event) {
    if (!onlyIgnoredHeld(event->modifiers())) {
        QScrollBar::wheelEvent(event);
        return;
    }
    QWheelEvent plain(event->position(), event->globalPosition(), event->pixelDelta(),
                      event->angleDelta(), event->buttons(), Qt::NoModifier, event->phase(),
                      event->inverted(), event->source(), event->pointingDevice());
    QScrollBar::wheelEvent(&plain);
    event->setAccepted(plain.isAccepted());
}

void ScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (hasFocus()) {
        paintFocusFrame(this, palette());
    }
}

}  // namespace panel
