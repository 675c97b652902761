#include "scroll_bar.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <array>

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
    if (found == kKeyActions.end() || event->modifiers() != Qt::NoModifier) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    triggerAction(found->action);
    event->accept();
}

}  // namespace panel
