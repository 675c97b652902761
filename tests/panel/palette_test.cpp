// Every box the window colours reads on a light and on a dark desktop palette: the contrast of
// its text to its background, from the box's own palette, is at least WCAG's 4.5.
#include <QStyleFactory>

#include "palettes.hpp"
#include "panel_fixture.hpp"

namespace panel::testing {
namespace {

using testing_support::contrast;
using testing_support::darkPalette;

TEST(Contrast, FollowsTheWcagFormula) {
    EXPECT_NEAR(contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrast(QColor(119, 119, 119), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(contrast(QColor(255, 255, 255), QColor(255, 128, 128)), 2.43, 0.01);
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
