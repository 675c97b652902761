#pragma once
// The window: word A from the ratio slider, word B from the toggles and lists, the bus speed.

#include <QWidget>
#include <array>
#include <exception>

#include "bus.hpp"
#include "port.hpp"
#include "words.hpp"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace panel {

class OneLineList;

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

    const saa1057::ControlState& state() const { return state_; }

private:
    struct Toggle {
        QPushButton* button;
        std::int16_t saa1057::ControlState::*flag;
        QLabel* label;
        const saa1057::FlagTexts* texts;
    };
    struct CodeList {
        OneLineList* list;
        std::string saa1057::ControlState::*code;
        const saa1057::CodeTable* table;
    };

    template <class Control, class... Args>
    Control* make(QWidget* container, const char* name, Args&&... args);
    void buildWordA();
    void buildWordB();
    void buildWindowControls();
    void applyLooks();
    void wireHandlers();

    void hscDiv_Change();
    void scvDel_Change();
    void cmdSend_Click();
    void toggle_Click(const Toggle& toggle);
    void list_Click(const CodeList& codeList);
    void composeB();
    void sendCopy(std::string word);
    void reportPortFailure(const saa1057::PortError& error);

    saa1057::ControlState state_;
    saa1057::PortAccess& port_;
    saa1057::Bus bus_;
    bool loaded_ = false;
    std::exception_ptr loadFailure_;

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* txtFM = nullptr;
    QLineEdit* txtA = nullptr;
    QLineEdit* txtDiv = nullptr;
    QLineEdit* txtB = nullptr;
    QScrollBar* hscDiv = nullptr;
    QScrollBar* scvDel = nullptr;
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

// The frequency of a ratio as the window shows it: a general number in the user's locale.
QString frequencyText(std::int32_t iDiv);

}  // namespace panel
