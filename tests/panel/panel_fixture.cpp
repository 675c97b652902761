/*
 * Drives the window the way a user would and reads back what it shows. Each test gets a fresh
 * window over a recording port, loaded, on screen and with the log emptied; the helpers then
 * click, pick list rows and return text as displayed. Message boxes are handled from a timer,
 * since a modal one blocks the test's own code until it closes.
 */
#include "panel_fixture.hpp"

#include <QGroupBox>
#include <QMessageBox>
#include <QStyleOptionSlider>

namespace panel::testing {

void SwitchablePort::Out32(std::int16_t registerAddress, std::int16_t value) {
    // Throws before recording, so a failed write leaves no event in the log.
    if (failing) {
        throw saa1057::PortError(failure);
    }
    RecordingPort::Out32(registerAddress, value);
}

DialogCatcher::DialogCatcher(std::chrono::milliseconds readFor) : readFor_(readFor) {
    // Polls: the boxes open inside handlers and event loops that run after this was armed.
    QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
    poll_.start(10);
}

void DialogCatcher::look() {
    // Closed or deleted boxes go first, so mostAtOnce counts just those on screen together.
    std::erase_if(open_, [](const Open& o) { return o.box.isNull() || !o.box->isVisible(); });
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        // The property marks a box as counted; without it each 10 ms poll would add it again.
        if (box != nullptr && box->isVisible() && !box->property("caught").toBool()) {
            box->setProperty("caught", true);
            open_.push_back({box, {}});
            open_.back().since.start();
            text = box->text();
            format = box->textFormat();
            ++seen;
        }
    }
    mostAtOnce = std::max(mostAtOnce, static_cast<int>(open_.size()));
    for (const Open& o : open_) {
        // With readFor at 0 a box closes in the same poll that finds it, after its text is stored.
        if (o.since.elapsed() >= readFor_.count()) {
            o.box->close();
        }
    }
}

QString shownText(const QWidget* widget) {
    if (auto* box = qobject_cast<const QGroupBox*>(widget)) return box->title();
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* line = qobject_cast<const QLineEdit*>(widget)) return line->text();
    if (auto* button = qobject_cast<const QPushButton*>(widget)) return withoutMnemonic(button->text());
    return "";
}

QString withoutMnemonic(const QString& text) {
    QString read;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&Send" reads "Send" and "A && B" reads "A & B"; a lone '&' at the end stays.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        read += text[i];
    }
    return read;
}

QPoint centreOf(QScrollBar* bar, QStyle::SubControl part) {
    // Filled by hand because QScrollBar's initStyleOption is protected; the style places the parts
    // from these values.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal) {
        option.state |= QStyle::State_Horizontal;
    }
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
}

void PanelTest::SetUp() {
    form = std::make_unique<Form1>(port, "SAA1057 on the recording port", port);
    form->load();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Drops whatever loading and showing wrote, so a test sees its own events alone.
    port.clear();
}

QString PanelTest::textOf(const char* name) {
    return shownText(control<QWidget>(name));
}

void PanelTest::clickOn(const char* name) {
    QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton);
}

void PanelTest::selectByClick(const char* list, int position) {
    auto* box = control<QListWidget>(list);
    QListWidgetItem* item = box->item(position);
    // Scrolls first: visualItemRect is in viewport coordinates, and a row out of view would put
    // the click outside it.
    box->scrollToItem(item);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(item).center());
}

}  // namespace panel::testing
