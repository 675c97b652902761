#pragma once
// The yardsticks' windows: the panel's and the bus monitor's controls at the same places and in
// the faces they are drawn in, built the plainest way, with nothing of ours in them. The bus
// monitor's window is a column of name and value labels over an area the size of its traces.
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <string_view>

namespace saa1057::bench {

// What a ratio change shows in the panel.
struct BareDisplays {
    QLineEdit* frequency;
    QLineEdit* ratio;
    QLineEdit* word;
    QScrollBar* slider;
};

// The faces the panel's fonts are drawn in where fonts-liberation is installed, named directly.
inline QFont face(const char* family, double points, bool bold = false) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

inline BareDisplays buildPanel(QWidget& window) {
    window.resize(339, 363);
    window.setFont(face("Liberation Sans Narrow", 8));
    auto* wordA = new QGroupBox("Word 'A'", &window);
    wordA->setGeometry(28, 8, 229, 109);
    auto* wordB = new QGroupBox("Word 'B'", &window);
    wordB->setGeometry(28, 128, 281, 197);
    (new QScrollBar(Qt::Vertical, &window))->setGeometry(280, 40, 13, 77);
    (new QLabel("Buss  speed", &window))->setGeometry(300, 64, 29, 29);
    (new QLabel("Port: nothing", &window))->setGeometry(28, 336, 141, 17);
    auto* frequency = new QLineEdit("108", wordA);
    frequency->setGeometry(40, 20, 73, 25);
    frequency->setFont(face("Liberation Mono", 13.5, true));
    auto* mhz = new QLabel("MHz", wordA);
    mhz->setGeometry(124, 20, 57, 29);
    mhz->setFont(face("Liberation Sans Narrow", 18));
    auto* slider = new QScrollBar(Qt::Horizontal, wordA);
    slider->setGeometry(16, 52, 141, 13);
    slider->setRange(7370, 13070);
    (new QLabel("Div (N)", wordA))->setGeometry(180, 52, 41, 13);
    auto* word = new QLineEdit("0010101000110000", wordA);
    word->setGeometry(8, 72, 141, 25);
    auto* ratio = new QLineEdit("10800", wordA);
    ratio->setGeometry(172, 72, 49, 25);
    (new QPushButton("REFH", wordB))->setGeometry(16, 16, 61, 17);
    (new QLabel("1 Khz Reference frequency", wordB))->setGeometry(108, 20, 145, 17);
    auto* current = new QListWidget(wordB);
    current->addItems({"0.023", "0.07", "0.23", "0.7", "2.3"});
    current->setGeometry(16, 40, 61, 17);
    (new QLabel("Current (mA)", wordB))->setGeometry(108, 40, 73, 17);
    (new QPushButton("SLA", wordB))->setGeometry(16, 64, 61, 17);
    (new QLabel("Load mode - asynchronous", wordB))->setGeometry(108, 64, 137, 17);
    auto* phase = new QListWidget(wordB);
    phase->addItems({"Automatic off", "On", "Off"});
    phase->setGeometry(16, 88, 89, 17);
    (new QLabel("Phase detector mode", wordB))->setGeometry(108, 88, 121, 17);
    (new QPushButton("BRM", wordB))->setGeometry(16, 112, 61, 17);
    (new QLabel("Current always on", wordB))->setGeometry(88, 112, 101, 17);
    auto* test = new QListWidget(wordB);
    test->addItems({"1", "Reference frequency", "Output  programmable counter", "Output in-lock counter"});
    test->setGeometry(16, 136, 165, 17);
    (new QLabel("Test pin", wordB))->setGeometry(188, 136, 77, 17);
    auto* txtB = new QLineEdit("1100000100000000", wordB);
    txtB->setGeometry(16, 164, 145, 25);
    for (QLineEdit* box : {word, ratio, txtB}) {
        box->setFont(face("Liberation Sans Narrow", 9.75, true));
    }
    (new QPushButton("Send Word 'B'", wordB))->setGeometry(176, 164, 93, 21);
    return {frequency, ratio, word, slider};
}

inline void buildMonitor(QWidget& window) {
    auto* layout = new QVBoxLayout(&window);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    for (const char* name : {"Word A:", "Ratio (N):", "Frequency:", "Word B:", "REFH:", "Current (mA):",
                             "SLA:", "Phase detector mode:", "BRM:", "Test pin:", "Frames received:",
                             "Last fault:"}) {
        auto* value = new QLabel("not received yet");
        if (std::string_view(name).starts_with("Word")) {
            value->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));  // the words
        }
        form->addRow(name, value);
    }
    auto* traces = new QWidget;
    traces->setBackgroundRole(QPalette::Base);
    traces->setAutoFillBackground(true);
    traces->setMinimumSize(668, 212);
    layout->addWidget(traces, 1);
}


}  // namespace saa1057::bench
