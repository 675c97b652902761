#include "form1.hpp"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <iostream>

#include "layout.hpp"
#include "one_line_list.hpp"
#include "scroll_bar.hpp"

namespace panel {

using saa1057::ControlState;

namespace {

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

QStringList itemsOf(const saa1057::CodeTable& table) {
    QStringList items;
    for (const saa1057::CodeRow& row : table.rows) {
        items << text(row.item);
    }
    return items;
}

void setColour(QWidget* widget, QPalette::ColorRole role, QColor colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

const QColor kDarkBlue(0, 0, 192);
const QColor kLightRed(255, 128, 128);

}  // namespace

QString frequencyText(std::int32_t iDiv) {
    return QLocale().toString(saa1057::frequencyMHz(iDiv), 'g', 15);
}

Form1::Form1(saa1057::PortAccess& port, const QString& footer, saa1057::Spinner& spinner,
             QWidget* parent)
    : QWidget(parent), port_(port), bus_(port, state_.iDelay, spinner) {
    setObjectName("Form1");
    setWindowTitle(kCaption);
    resize(pixels(kClientWidth), pixels(kClientHeight));
    installFontStandIns();
    setFont(fontOf(kWindowFont));
    buildWindowControls();
    buildWordA();
    buildWordB();
    findChild<QLabel*>("Label6")->setText(footer);
    applyLooks();
    wireHandlers();
}

template <class Control, class... Args>
Control* Form1::make(QWidget* container, const char* name, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., container);
    control->setObjectName(name);
    control->setGeometry(geometryOf(name));
    return control;
}

void Form1::buildWindowControls() {
    Frame2 = make<QGroupBox>(this, "Frame2", "Word 'A'");
    Frame1 = make<QGroupBox>(this, "Frame1", "Word 'B'");
    scvDel = make<ScrollBar>(this, "scvDel", Qt::Vertical);
    scvDel->setRange(50, 1000);
    scvDel->setSingleStep(1);
    scvDel->setPageStep(40);
    scvDel->setValue(100);
    make<QLabel>(this, "Label5", "Buss  speed")->setWordWrap(true);
    make<QLabel>(this, "Label6");
}

void Form1::buildWordA() {
    txtFM = make<QLineEdit>(Frame2, "txtFM");
    make<QLabel>(Frame2, "Label4", "MHz");
    hscDiv = make<ScrollBar>(Frame2, "hscDiv", Qt::Horizontal);
    hscDiv->setRange(saa1057::kMinRatio, saa1057::kMaxRatio);
    hscDiv->setSingleStep(10);
    hscDiv->setPageStep(100);
    hscDiv->setValue(9820);
    make<QLabel>(Frame2, "Label7", "Div (N)");
    txtA = make<QLineEdit>(Frame2, "txtA");
    txtDiv = make<QLineEdit>(Frame2, "txtDiv");
    txtDiv->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void Form1::buildWordB() {
    cmdREFH = make<QPushButton>(Frame1, "cmdREFH", text(saa1057::kREFHTexts.button));
    lblREFH = make<QLabel>(Frame1, "lblREFH", text(saa1057::kREFHTexts.whenOff));
    lstCurrent = make<OneLineList>(Frame1, "lstCurrent");
    make<QLabel>(Frame1, "Label1", text(saa1057::kCurrentCodes.label));
    cmdSLA = make<QPushButton>(Frame1, "cmdSLA", text(saa1057::kSLATexts.button));
    lblSLA = make<QLabel>(Frame1, "lblSLA", text(saa1057::kSLATexts.whenOff));
    lstPhase = make<OneLineList>(Frame1, "lstPhase");
    make<QLabel>(Frame1, "Label2", text(saa1057::kPhaseCodes.label));
    cmdBRM = make<QPushButton>(Frame1, "cmdBRM", text(saa1057::kBRMTexts.button));
    lblBRM = make<QLabel>(Frame1, "lblBRM", text(saa1057::kBRMTexts.whenOff));
    lstTest = make<OneLineList>(Frame1, "lstTest");
    make<QLabel>(Frame1, "Label3", text(saa1057::kTestCodes.label));
    txtB = make<QLineEdit>(Frame1, "txtB");
    cmdSend = make<QPushButton>(Frame1, "cmdSend", "Send Word 'B'");

    toggles_ = {Toggle{cmdREFH, &ControlState::iREFH, lblREFH, &saa1057::kREFHTexts},
                Toggle{cmdSLA, &ControlState::iSLA, lblSLA, &saa1057::kSLATexts},
                Toggle{cmdBRM, &ControlState::iBRM, lblBRM, &saa1057::kBRMTexts}};
    codeLists_ = {CodeList{lstCurrent, &ControlState::sCurrent, &saa1057::kCurrentCodes},
                  CodeList{lstPhase, &ControlState::sPhase, &saa1057::kPhaseCodes},
                  CodeList{lstTest, &ControlState::sTest, &saa1057::kTestCodes}};
    for (const CodeList& codeList : codeLists_) {
        codeList.list->addItems(itemsOf(*codeList.table));
        codeList.list->setSelectionMode(QAbstractItemView::SingleSelection);
        codeList.list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

void Form1::applyLooks() {
    for (const FontChoice& choice : kFonts) {
        findChild<QWidget*>(QString::fromLatin1(choice.name.data(), choice.name.size()))
            ->setFont(fontOf(choice));
    }
    setColour(txtFM, QPalette::Text, kDarkBlue);
    setColour(txtA, QPalette::Base, kLightRed);
    setColour(txtB, QPalette::Base, kLightRed);

    for (QScrollBar* bar : {hscDiv, scvDel}) {
        bar->setTracking(false);  // a dragged thumb changes the value once, when released
        bar->setFocusPolicy(Qt::StrongFocus);
    }
    for (const CodeList& codeList : codeLists_) {
        codeList.list->setFocusPolicy(Qt::StrongFocus);
    }
    QWidget* previous = nullptr;
    for (const std::string_view name : kTabOrder) {
        QWidget* next = findChild<QWidget*>(QString::fromLatin1(name.data(), name.size()));
        if (previous != nullptr) {
            setTabOrder(previous, next);
        }
        previous = next;
    }
    txtB->setFocus();
}

void Form1::wireHandlers() {
    connect(hscDiv, &QScrollBar::valueChanged, this, &Form1::hscDiv_Change);
    connect(scvDel, &QScrollBar::valueChanged, this, &Form1::scvDel_Change);
    connect(cmdSend, &QPushButton::clicked, this, &Form1::cmdSend_Click);
    for (const Toggle& toggle : toggles_) {
        connect(toggle.button, &QPushButton::clicked, this, [this, &toggle] { toggle_Click(toggle); });
    }
    for (const CodeList& codeList : codeLists_) {
        connect(codeList.list, &QListWidget::itemSelectionChanged, this,
                [this, &codeList] { list_Click(codeList); });
    }
}

void Form1::load() {
    state_.iDiv = 10800;
    hscDiv->setValue(10800);  // runs the ratio handler, which sends word A with D still 0
    if (loadFailure_) {
        std::rethrow_exception(std::exchange(loadFailure_, nullptr));
    }
    state_.iREFH = 0;
    state_.iSLA = 0;
    state_.iBRM = 0;
    state_.sCurrent = "0000";
    state_.sPhase = "00";
    state_.sTest = "0000";
    composeB();
    state_.iDelay = scvDel->value();
    port_.Out32(saa1057::kDataRegister, 0);
    port_.Out32(saa1057::kControlRegister, 1);
    loaded_ = true;
}

void Form1::hscDiv_Change() {
    state_.iDiv = hscDiv->value();
    txtFM->setText(frequencyText(state_.iDiv));
    txtDiv->setText(QString::number(hscDiv->value()));
    txtA->setText(QString::fromStdString(saa1057::converD_B(state_.iDiv)));
    state_.sWordA = txtA->text().toStdString();
    sendCopy(state_.sWordA);
}

void Form1::scvDel_Change() {
    state_.iDelay = scvDel->value();
}

void Form1::cmdSend_Click() {
    composeB();
    sendCopy(state_.sWordB);
}

void Form1::toggle_Click(const Toggle& toggle) {
    std::int16_t& flag = state_.*toggle.flag;
    flag = flag == 1 ? 0 : 1;
    toggle.label->setText(text(saa1057::flagText(*toggle.texts, flag)));
    composeB();
}

void Form1::list_Click(const CodeList& codeList) {
    if (const auto code = saa1057::codeAt(*codeList.table, codeList.list->selectedPosition())) {
        state_.*codeList.code = std::string(*code);
    }
    composeB();
}

void Form1::composeB() {
    state_.sWordB = saa1057::composeWordB(state_.iREFH, state_.sCurrent, state_.iSLA,
                                          state_.sPhase, state_.iBRM, state_.sTest);
    txtB->setText(QString::fromStdString(state_.sWordB));
}

// Port failures stop here: no exception may unwind through Qt's signal delivery.
void Form1::sendCopy(std::string word) {
    try {
        bus_.Send(std::move(word));
    } catch (const saa1057::PortError& error) {
        reportPortFailure(error);
    }
}

void Form1::reportPortFailure(const saa1057::PortError& error) {
    if (!loaded_) {
        loadFailure_ = std::current_exception();  // load() raises it once the handler is done
        return;
    }
    std::cerr << error.what() << '\n';
    QMessageBox::warning(this, kCaption, QString::fromUtf8(error.what()));
}

}  // namespace panel
