#include "window_icon.hpp"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace app {
namespace {

// Drawn with the SVG library itself, not through Qt's SVG icon plugin: a plugin is loaded at run
// time, so a missing one would leave the window without its icon and without a word.
QIcon drawnIcon() {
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

// The icon, drawn the first time anything asks for it: drawing it, its text most of all, was a
// third of the start-up's work, and the offscreen platform or Wayland's never ask.
class DrawnWhenAsked final : public QIconEngine {
public:
    QIconEngine* clone() const override { return new DrawnWhenAsked(*this); }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("saa1057-drawn-when-asked"); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return drawn().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return drawn().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return drawn().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return drawn().availableSizes(mode, state);
    }

private:
    const QIcon& drawn() {
        if (icon_.isNull()) {
            icon_ = drawnIcon();
        }
        return icon_;
    }

    QIcon icon_;
};

}  // namespace

QIcon windowIcon() {
    return QIcon(new DrawnWhenAsked);
}

}  // namespace app
