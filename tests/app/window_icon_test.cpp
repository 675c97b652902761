// The window's icon: the desktop's SVG, compiled in and drawn.
#include <gtest/gtest.h>

#include <QImage>

#include "window_icon.hpp"

namespace app {
namespace {

TEST(WindowIcon, IsTheDialDrawnAtEverySizeAsked) {
    const QIcon icon = windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes().size(), 7);
    const QImage image = icon.pixmap(QSize(256, 256)).toImage();
    ASSERT_EQ(image.size(), QSize(256, 256));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);                    // the rounded corner
    EXPECT_EQ(image.pixelColor(128, 140).name(), QString("#26323d"));  // the dial's hub
    EXPECT_EQ(image.pixelColor(106, 102).name(), QString("#d64541"));  // on the pointer
}

}  // namespace
}  // namespace app
