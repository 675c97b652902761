#include "window_icon.hpp"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace app {

// Drawn with the SVG library itself, not through Qt's SVG icon plugin: a plugin is loaded at run
// time, so a missing one would leave the window without its icon and without a word.
QIcon windowIcon() {
    QSvgRenderer svg(QStringLiteral(":/saa1057-panel.svg"));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace app
