#include "scroll_bar.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <array>

#include "description.hpp"
#include "focus_frame.hpp"

namespace panel {
namespace {

using window::BarKey;
using window::BarMove;

constexpr std::array<std::pair<Qt::Key, BarKey>, 8> kKeys{{
    {Qt::Key_Left, BarKey::Left},
    {Qt::Key_Right, BarKey::Right},
    {Qt::Key_Up, BarKey::Up},
    {Qt::Key_Down, BarKey::Down},
    {Qt::Key_PageUp, BarKey::PageUp},
    {Qt::Key_PageDown, BarKey::PageDown},
    {Qt::Key_Home, BarKey::Home},
    {Qt::Key_End, BarKey::End},
}};

// Qt's action for each move, in the order of BarMove.
constexpr std::array kActions{
    QAbstractSlider::SliderSingleStepSub, QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderPageStepSub,
    QAbstractSlider::SliderPageStepAdd,   QAbstractSlider::SliderToMinimum,     QAbstractSlider::SliderToMaximum,
};

// Held with a key, these change nothing: Qt would turn Left and Right round under them. The
// keypad's arrows come with Qt::KeypadModifier.
constexpr Qt::KeyboardModifiers kIgnoredModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier;

bool onlyIgnoredHeld(Qt::KeyboardModifiers modifiers) {
    return (modifiers & ~kIgnoredModifiers) == Qt::NoModifier;
}

}  // namespace

Qt::Key keyOf(window::BarKey key) {
    return std::find_if(kKeys.begin(), kKeys.end(), [key](const auto& k) { return k.second == key; })->first;
}

void ScrollBar::letGo() {
    setRepeatAction(SliderNoAction);
    if (!isSliderDown()) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QScrollBar::mouseReleaseEvent(&release);
    }
}

void ScrollBar::keyPressEvent(QKeyEvent* event) {
    const auto* found =
        std::find_if(kKeys.begin(), kKeys.end(), [event](const auto& k) { return k.first == event->key(); });
    if (found == kKeys.end() || !onlyIgnoredHeld(event->modifiers())) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    triggerAction(kActions[static_cast<std::size_t>(window::moveOf(found->second))]);
    event->accept();
}

void ScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (hasFocus()) {
        paintFocusFrame(this, palette());
    }
}

}  // namespace panel
