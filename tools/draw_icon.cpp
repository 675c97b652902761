// Draws the SVG icon at one size, for the menus that take no SVG and for the window's own icon:
//   saa1057-draw-icon SVG SIZE FILE
// FILE ending in .png is a PNG; any other is the bare pixels, premultiplied ARGB32 in this machine's
// byte order, row after row, which the window takes as they stand (app/window_icon.cpp). With Qt's
// SVG library, so the SVG stays the one source.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <iostream>

namespace {

bool save(const QImage& image, const QString& path) {
    if (path.endsWith(QStringLiteral(".png"))) {
        return image.save(path, "PNG");
    }
    QFile file(path);
    const auto bytes = static_cast<qint64>(image.sizeInBytes());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(reinterpret_cast<const char*>(image.constBits()), bytes) == bytes && file.flush();
}

}  // namespace

int main(int argc, char** argv) {
    // A build step draws no window: no display is needed, whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::cerr << "usage: saa1057-draw-icon SVG SIZE FILE\n";
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    const int size = QString::fromLatin1(argv[2]).toInt();
    if (!svg.isValid() || size <= 0) {
        std::cerr << "saa1057-draw-icon: " << argv[1] << " is no SVG this library can draw, or " << argv[2]
                  << " is no size\n";
        return 1;
    }
    // The format a pixmap has wherever Qt draws in software, so the window's pixmaps are these bytes.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    if (!save(image, QString::fromLocal8Bit(argv[3]))) {
        std::cerr << "saa1057-draw-icon: cannot write " << argv[3] << '\n';
        return 1;
    }
    return 0;
}
