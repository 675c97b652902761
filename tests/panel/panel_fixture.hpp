#pragma once
// A loaded, shown window over a recording port, and the operator's ways of reaching its controls.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>
#include <vector>

#include "form1.hpp"
#include "recording_port.hpp"
#include "write_script.hpp"

namespace panel::testing {

using saa1057::testing::frameWrites;

// A recording port that fails every write while `failing` is set, as a port whose device went.
// It also records the waits of the bus that writes it.
class SwitchablePort : public saa1057::RecordingPort {
public:
    void Out32(std::int16_t registerAddress, std::int16_t value) override;
    bool failing = false;
    std::string failure = "/dev/parport0: the device went away (No such device)";
};

// Closes each message box once it has been up for `readFor`, as an operator who reads it, and
// keeps what it saw.
class DialogCatcher {
public:
    explicit DialogCatcher(std::chrono::milliseconds readFor = std::chrono::milliseconds(0));
    QString text;  // the last box's
    Qt::TextFormat format = Qt::AutoText;  // how the last box shows its text
    int seen = 0;
    int mostAtOnce = 0;

private:
    void look();
    struct Open {
        QPointer<QMessageBox> box;
        QElapsedTimer since;
    };
    std::chrono::milliseconds readFor_;
    std::vector<Open> open_;
    QTimer poll_;
};

// The text a control shows of its own: a frame's title, a label's, a box's or a button's text, a
// button's as it reads, without the mark of its Alt letter.
QString shownText(const QWidget* widget);
// A button's text as it reads: "&" marks the next letter as its Alt letter, "&&" is one "&".
QString withoutMnemonic(const QString& text);

// Where a part of a scroll bar is on screen, as the bar's own style draws it.
QPoint centreOf(QScrollBar* bar, QStyle::SubControl part);

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override;

    template <class Control>
    Control* control(const char* name) {
        auto* found = form->findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString textOf(const char* name);
    void clickOn(const char* name);
    void selectByClick(const char* list, int position);

    SwitchablePort port;
    std::unique_ptr<Form1> form;
};

}  // namespace panel::testing
