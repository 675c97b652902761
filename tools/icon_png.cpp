// Draws the SVG icon as a PNG of one size, for the menus that take no SVG:
//   saa1057-icon-png SVG SIZE PNG
// With Qt's SVG library, as the window draws its own icon: the SVG stays the one source.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <iostream>

int main(int argc, char** argv) {
    // A build step draws no window: no display is needed, whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::cerr << "usage: saa1057-icon-png SVG SIZE PNG\n";
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    const int size = QString::fromLatin1(argv[2]).toInt();
    if (!svg.isValid() || size <= 0) {
        std::cerr << "saa1057-icon-png: " << argv[1] << " is no SVG this library can draw, or " << argv[2]
                  << " is no size\n";
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::cerr << "saa1057-icon-png: cannot write " << argv[3] << '\n';
        return 1;
    }
    return 0;
}
