#include "frame_box.hpp"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace panel {
namespace {

// The caption's distance from the frame's left edge, and the room on each side of its text, as
// in the Windows window's group boxes at 96 DPI.
constexpr int kCaptionIndent = 6;
constexpr int kCaptionPadding = 2;

}  // namespace

int FrameBox::borderTop() const {
    return fontMetrics().height() / 2;
}

void FrameBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // An etched line, a shadow and a light one, as Windows draws a group box's border.
    qDrawShadeRect(&painter, rect().adjusted(0, borderTop(), 0, 0), palette(), true, 1, 0);
    if (title().isEmpty()) {
        return;
    }
    const QRect caption(kCaptionIndent, 0, fontMetrics().horizontalAdvance(title()) + 2 * kCaptionPadding,
                        fontMetrics().height());
    painter.fillRect(caption, palette().brush(backgroundRole()));
    style()->drawItemText(&painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), title(),
                          foregroundRole());
}

}  // namespace panel
