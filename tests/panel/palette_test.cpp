// Every box the window colours reads on a light and on a dark desktop palette: the contrast of
// its text to its background, from the box's own palette, is at least WCAG's 4.5.
#include <QStyleFactory>
#include <algorithm>
#include <cmath>

#include "panel_fixture.hpp"

namespace panel::testing {
namespace {

// WCAG 2's relative luminance of an sRGB colour.
double luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

TEST(Contrast, FollowsTheWcagFormula) {
    EXPECT_NEAR(contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrast(QColor(119, 119, 119), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(contrast(QColor(255, 255, 255), QColor(255, 128, 128)), 2.43, 0.01);
}

// A dark scheme as desktop themes set it: light text on dark bases.
QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

class PaletteTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(std::string_view(GetParam()) == "dark" ? darkPalette()
                                                                         : QApplication::style()->standardPalette());
    }
    void TearDown() override { QApplication::setPalette(QApplication::style()->standardPalette()); }
};

TEST_P(PaletteTest, EveryColouredBoxReadsAtLeastFourAndAHalfToOne) {
    saa1057::RecordingPort port;
    Form1 form(port, "footer", port);
    form.load();
    for (const char* name : {"txtFM", "txtA", "txtB"}) {
        const QPalette palette = form.findChild<QWidget*>(name)->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_GE(contrast(palette.color(group, QPalette::Text), palette.color(group, QPalette::Base)), 4.5)
                << name << " in group " << group;
        }
    }
    // The window's own colours stay: dark blue figures, light red words.
    EXPECT_EQ(form.findChild<QWidget*>("txtFM")->palette().color(QPalette::Text), QColor(0, 0, 192));
    EXPECT_EQ(form.findChild<QWidget*>("txtA")->palette().color(QPalette::Base), QColor(255, 128, 128));
    EXPECT_EQ(form.findChild<QWidget*>("txtB")->palette().color(QPalette::Base), QColor(255, 128, 128));
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, PaletteTest, ::testing::Values("light", "dark"));

}  // namespace
}  // namespace panel::testing
