#pragma once
// The keyboard's place on a control the style draws no focus for: a frame in the palette's
// highlight colour, just inside the control's edge.

#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace panel {

inline void paintFocusFrame(QWidget* surface, const QPalette& palette) {
    QPainter painter(surface);
    painter.setPen(QPen(palette.color(QPalette::Highlight), 1));
    painter.drawRect(surface->rect().adjusted(0, 0, -1, -1));
}

}  // namespace panel
