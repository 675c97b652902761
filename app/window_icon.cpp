#include "window_icon.hpp"

#include <QDir>
#include <QFileInfo>
#include <QIconEngine>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <algorithm>
#include <cstring>
#include <utility>

namespace app {
namespace {

// The sizes the build drew (app/CMakeLists.txt), each a resource named by its size, holding the
// pixels as a pixmap keeps them; the smallest first, as they were always given.
QIcon drawnIcon() {
    const QString folder = QStringLiteral(":/window-icon/");
    QList<int> sizes;
    for (const QString& name : QDir(folder).entryList()) {
        sizes.append(QFileInfo(name).baseName().toInt());
    }
    std::sort(sizes.begin(), sizes.end());
    QIcon icon;
    for (const int size : sizes) {
        const QResource pixels(folder + QStringLiteral("%1.argb32").arg(size));
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        if (size > 0 && pixels.size() == image.sizeInBytes()) {
            std::memcpy(image.bits(), pixels.data(), static_cast<size_t>(pixels.size()));
            icon.addPixmap(QPixmap::fromImage(std::move(image)));
        }
    }
    return icon;
}

// The icon, made the first time anything asks for it: the offscreen platform and Wayland's never
// ask.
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
