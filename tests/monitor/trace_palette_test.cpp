// The traces read on a light and on a dark desktop palette: the view keeps its own paper, on
// which the trace colours were chosen, and its texts contrast with it at least 4.5 to 1.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "bus_monitor.hpp"
#include "palettes.hpp"

namespace monitor {
namespace {

using testing_support::contrast;

QPalette traceViewPalette(const QPalette& desktop) {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(desktop);
    saa1057::VirtualChip chip;
    BusMonitor window(chip);
    const QPalette palette = window.findChild<QWidget*>("traceView")->palette();
    QApplication::setPalette(QApplication::style()->standardPalette());
    return palette;
}

TEST(TracePalette, TheTracesKeepTheirPaperAndTheirTextsReadOnIt) {
    const QPalette light = traceViewPalette(QApplication::style()->standardPalette());
    const QPalette dark = traceViewPalette(testing_support::darkPalette());
    for (const QPalette& palette : {light, dark}) {
        EXPECT_EQ(palette.color(QPalette::Base), QColor(255, 255, 255));
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::PlaceholderText}) {
            EXPECT_GE(contrast(palette.color(role), palette.color(QPalette::Base)), 4.5) << role;
        }
    }
}

}  // namespace
}  // namespace monitor
