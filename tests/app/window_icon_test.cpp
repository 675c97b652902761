// The window's icon: the desktop's SVG, drawn at build time and compiled in.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "window_icon.hpp"

namespace app {
namespace {

TEST(WindowIcon, IsTheDialDrawnAtEverySizeAsked) {
    const QIcon icon = windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_EQ(sizes, (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    const QImage image = icon.pixmap(QSize(256, 256)).toImage();
    ASSERT_EQ(image.size(), QSize(256, 256));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);                    // the rounded corner
    EXPECT_EQ(image.pixelColor(128, 140).name(), QString("#26323d"));  // the dial's hub
    EXPECT_EQ(image.pixelColor(106, 102).name(), QString("#d64541"));  // on the pointer
}

// What the build compiled in is the SVG as it stands, pixel for pixel: a stale or mis-sized
// drawing, or pixels read in another format, differ.
TEST(WindowIcon, EverySizeIsTheSvgDrawnNow) {
    const QIcon icon = windowIcon();
    QSvgRenderer svg(QStringLiteral(SAA1057_ICON_SVG));
    ASSERT_TRUE(svg.isValid());
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage expected(size, size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        svg.render(&painter);
        painter.end();
        const QImage compiled = icon.pixmap(QSize(size, size)).toImage().convertToFormat(expected.format());
        EXPECT_EQ(compiled, expected) << size << " px";
    }
}

}  // namespace
}  // namespace app
