// The bus monitor follows the virtual chip frame by frame.
#include "bus_monitor.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>

#include "bus.hpp"
#include "words.hpp"

namespace monitor {
namespace {

class BusMonitorTest : public ::testing::Test {
protected:
    QString shown(const char* row) { return window.findChild<QLabel*>(row)->text(); }

    saa1057::VirtualChip chip;
    BusMonitor window{chip};
    saa1057::Bus bus{chip};
};

TEST_F(BusMonitorTest, ShowsWhatTheChipHoldsNow) {
    EXPECT_EQ(shown("ratio"), "not received yet");
    EXPECT_EQ(shown("frames"), "0");
    EXPECT_EQ(shown("fault"), "none");

    bus.Send(saa1057::converD_B(9820));
    EXPECT_EQ(shown("frequency"), "98.2 MHz");  // on the 10 kHz grid until a word B says otherwise
    bus.Send("1111110111110101");
    const std::pair<const char*, const char*> rows[] = {
        {"wordA", "0010011001011100"},
        {"ratio", "9820"},
        {"frequency", "122.75 MHz, outside the rated input of 70 to 120 MHz"},  // on 12.5 kHz
        {"wordB", "1111110111110101"},
        {"reference", "1.25 Khz Reference frequency"},
        {"current", "2.3"},
        {"load-mode", "Load mode - synchronous"},
        {"phase-mode", "Off"},
        {"current-switching", "Current switched"},
        {"test-pin", "Output in-lock counter"},
        {"frames", "2"},
        {"fault", "none"},
    };
    for (const auto& [row, text] : rows) {
        EXPECT_EQ(shown(row), text) << row;
    }
}

// The words can be selected to copy them once the pointer is over them; before, and the other
// rows always, are plain labels, which build no text document for each new text.
TEST_F(BusMonitorTest, TheWordsBecomeSelectableUnderThePointer) {
    bus.Send(saa1057::converD_B(9820));
    for (const char* word : {"wordA", "wordB"}) {
        auto* label = window.findChild<QLabel*>(word);
        EXPECT_FALSE(label->textInteractionFlags() & Qt::TextSelectableByMouse) << word;
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(label, &enter);
        EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse) << word;
    }
    EXPECT_EQ(shown("wordA"), "0010011001011100");
    EXPECT_FALSE(window.findChild<QLabel*>("ratio")->textInteractionFlags() & Qt::TextSelectableByMouse);
}

TEST_F(BusMonitorTest, KeepsTheLastGoodWordsAndTellsTheFault) {
    bus.Send(saa1057::converD_B(10800));
    bus.Send("10");
    EXPECT_EQ(shown("ratio"), "10800");
    EXPECT_EQ(shown("frames"), "1");
    EXPECT_EQ(shown("fault"),
              "3 clock pulses under the enable line; a frame has 17 (a leading 0 and 16 bits) "
              "(pulse 3, write 10 of its frame)");
}

}  // namespace
}  // namespace monitor
