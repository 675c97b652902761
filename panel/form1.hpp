#pragma once
// The window: word A from the ratio slider, word B from the toggles and lists, the bus speed.
// What the operator chooses is held by the tuner, which also sends it.

#include <QWidget>
#include <array>
#include <exception>
#include <string>

#include "port.hpp"
#include "tuner.hpp"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace panel {

class OneLineList;
class ScrollBar;

class Form1 : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "SAA1057 Radio tuning PLL (FM)";

    // footer: one line that says what the window drives. spinner: what waits the bus delays.
    Form1(saa1057::PortAccess& port, const QString& footer,
          saa1057::Spinner& spinner = saa1057::busyWait(), QWidget* parent = nullptr);

    // Brings the window to its working state and sends word A for 108 MHz. Run it once, before
    // the window is shown. Throws PortError when the port cannot be had at the first write.
    void load();

    const saa1057::Tuner& tuner() const { return tuner_; }

    // What the tuning dialog's OK does: sets the ratio slider, whose change handler sends the
    // frame; a ratio the slider already holds is sent again, since the operator asked for it.
    void tuneTo(std::int32_t ratio);

private:
    struct Toggle {
        QPushButton* button;
        QLabel* label;
        saa1057::Setting setting;
    };
    struct CodeList {
        OneLineList* list;
        saa1057::Setting setting;
    };

    template <class Control, class... Args>
    Control* make(QWidget* container, const char* name, Args&&... args);
    void buildWindowControls();
    void buildWordA();
    void buildWordB();
    void applyLooks();
    void wireHandlers();

    void hscDiv_Change();
    void scvDel_Change();
    void cmdSend_Click();
    void toggle_Click(const Toggle& toggle);
    void list_Click(const CodeList& codeList);
    void composeB();
    void sendSafely(void (saa1057::Tuner::*send)());
    void reportPortFailure(const saa1057::PortError& error);
    void showSent();
    void showNotSent(const QString& message);

    saa1057::Tuner tuner_;
    bool loaded_ = false;
    std::exception_ptr loadFailure_;
    const QString footerText_;
    bool notSent_ = false;
    bool dialogOpen_ = false;

    QGroupBox* wordAGroup_ = nullptr;
    QGroupBox* wordBGroup_ = nullptr;
    QLabel* footer_ = nullptr;
    QLineEdit* txtFM = nullptr;
    QLineEdit* txtA = nullptr;
    QLineEdit* txtDiv = nullptr;
    QLineEdit* txtB = nullptr;
    ScrollBar* hscDiv = nullptr;
    ScrollBar* scvDel = nullptr;
    QPushButton* cmdREFH = nullptr;
    QPushButton* cmdSLA = nullptr;
    QPushButton* cmdBRM = nullptr;
    QPushButton* cmdSend = nullptr;
    QLabel* lblREFH = nullptr;
    QLabel* lblSLA = nullptr;
    QLabel* lblBRM = nullptr;
    OneLineList* lstCurrent = nullptr;
    OneLineList* lstPhase = nullptr;
    OneLineList* lstTest = nullptr;
    std::array<Toggle, 3> toggles_{};
    std::array<CodeList, 3> codeLists_{};
};

// The user's locale's decimal separator, with which the window shows and reads frequencies.
std::string decimalSeparator();

// The frequency of a ratio as the window shows it: a general number in the user's locale.
QString frequencyText(std::int32_t iDiv);

}  // namespace panel
