#include "form1.hpp"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <iostream>

#include "frequency.hpp"
#include "word_b.hpp"

#include "accessibility.hpp"
#include "layout.hpp"
#include "one_line_list.hpp"
#include "scroll_bar.hpp"
#include "tune_dialog.hpp"

namespace panel {

using saa1057::Setting;

namespace {

// Where the ratio slider stands before the load sequence moves it, so that moving it runs the
// ratio handler.
constexpr int kRatioBeforeLoad = 9820;

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

QString labelOf(Setting setting) {
    return text(saa1057::fieldOf(setting).label);
}

QString choiceText(Setting setting, std::size_t choice) {
    return text(saa1057::fieldOf(setting).choices[choice].text);
}

QStringList itemsOf(Setting setting) {
    QStringList items;
    for (const saa1057::WordBChoice& choice : saa1057::fieldOf(setting).choices) {
        items << text(choice.text);
    }
    return items;
}

constexpr const char* kNotSent = "Not sent: ";

// A port's message is "port: what went wrong: the system's reason. What to do." The footer has
// room for the system's reason only; the dialog and the tooltip carry the whole message.
QString shortReason(const QString& message) {
    QString first = message.section(". ", 0, 0);
    if (first.endsWith('.')) {
        first.chop(1);
    }
    return first.section(": ", -1);
}

}  // namespace

std::string decimalSeparator() {
    return QLocale().decimalPoint().toStdString();
}

QString frequencyText(std::int32_t iDiv) {
    return QString::fromStdString(saa1057::frequencyText(iDiv, decimalSeparator()));
}

Form1::Form1(saa1057::PortAccess& port, const QString& footer, saa1057::Spinner& spinner,
             QWidget* parent)
    : QWidget(parent), tuner_(port, spinner), footerText_(footer) {
    setObjectName("Form1");
    setWindowTitle(kCaption);
    resize(pixels(kClientWidth), pixels(kClientHeight));
    installFontStandIns();
    setFont(fontOf(kWindowFont));
    buildWindowControls();
    buildWordA();
    buildWordB();
    footer_->setText(footer);
    applyLooks();
    wireHandlers();
    offerTuning(this, txtFM, txtDiv, [this] { return tuner_.ratio(); },
                [this](std::int32_t ratio) { tuneTo(ratio); });
    describeControls(this);
}

template <class Control, class... Args>
Control* Form1::make(QWidget* container, const char* name, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., container);
    control->setObjectName(name);
    control->setGeometry(geometryOf(name));
    return control;
}

void Form1::buildWindowControls() {
    wordAGroup_ = make<QGroupBox>(this, "Frame2", "Word 'A'");
    wordBGroup_ = make<QGroupBox>(this, "Frame1", "Word 'B'");
    scvDel = make<ScrollBar>(this, "scvDel", Qt::Vertical);
    scvDel->setRange(saa1057::kBusSpeedRange.lowest, saa1057::kBusSpeedRange.highest);
    scvDel->setSingleStep(1);
    scvDel->setPageStep(40);
    scvDel->setValue(saa1057::kStartBusSpeed);
    make<QLabel>(this, "Label5", "Buss  speed")->setWordWrap(true);
    footer_ = make<QLabel>(this, "Label6");
}

void Form1::buildWordA() {
    txtFM = make<QLineEdit>(wordAGroup_, "txtFM");
    make<QLabel>(wordAGroup_, "Label4", "MHz");
    hscDiv = make<ScrollBar>(wordAGroup_, "hscDiv", Qt::Horizontal);
    hscDiv->setRange(saa1057::kRatioRange.lowest, saa1057::kRatioRange.highest);
    hscDiv->setSingleStep(10);
    hscDiv->setPageStep(100);
    hscDiv->setValue(kRatioBeforeLoad);
    make<QLabel>(wordAGroup_, "Label7", "Div (N)");
    txtA = make<QLineEdit>(wordAGroup_, "txtA");
    txtDiv = make<QLineEdit>(wordAGroup_, "txtDiv");
    txtDiv->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void Form1::buildWordB() {
    const auto startText = [](Setting setting) {
        return choiceText(setting, saa1057::fieldOf(setting).startChoice);
    };
    cmdREFH = make<QPushButton>(wordBGroup_, "cmdREFH", labelOf(Setting::REFH));
    lblREFH = make<QLabel>(wordBGroup_, "lblREFH", startText(Setting::REFH));
    lstCurrent = make<OneLineList>(wordBGroup_, "lstCurrent");
    make<QLabel>(wordBGroup_, "Label1", labelOf(Setting::Current));
    cmdSLA = make<QPushButton>(wordBGroup_, "cmdSLA", labelOf(Setting::SLA));
    lblSLA = make<QLabel>(wordBGroup_, "lblSLA", startText(Setting::SLA));
    lstPhase = make<OneLineList>(wordBGroup_, "lstPhase");
    make<QLabel>(wordBGroup_, "Label2", labelOf(Setting::Phase));
    cmdBRM = make<QPushButton>(wordBGroup_, "cmdBRM", labelOf(Setting::BRM));
    lblBRM = make<QLabel>(wordBGroup_, "lblBRM", startText(Setting::BRM));
    lstTest = make<OneLineList>(wordBGroup_, "lstTest");
    make<QLabel>(wordBGroup_, "Label3", labelOf(Setting::Test));
    txtB = make<QLineEdit>(wordBGroup_, "txtB");
    cmdSend = make<QPushButton>(wordBGroup_, "cmdSend", "Send Word 'B'");

    toggles_ = {Toggle{cmdREFH, lblREFH, Setting::REFH}, Toggle{cmdSLA, lblSLA, Setting::SLA},
                Toggle{cmdBRM, lblBRM, Setting::BRM}};
    codeLists_ = {CodeList{lstCurrent, Setting::Current}, CodeList{lstPhase, Setting::Phase},
                  CodeList{lstTest, Setting::Test}};
    for (const CodeList& codeList : codeLists_) {
        codeList.list->addItems(itemsOf(codeList.setting));
        codeList.list->setSelectionMode(QAbstractItemView::SingleSelection);
        codeList.list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

void Form1::applyLooks() {
    for (const FontChoice& choice : kFonts) {
        findChild<QWidget*>(QString::fromLatin1(choice.name.data(), choice.name.size()))
            ->setFont(fontOf(choice));
    }
    for (const ColourChoice& choice : kColours) {
        auto* box = findChild<QWidget*>(QString::fromLatin1(choice.name.data(), choice.name.size()));
        box->setPalette(withColours(box->palette(), choice));
    }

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
    tuner_.setRatio(saa1057::kStartRatio);
    hscDiv->setValue(saa1057::kStartRatio);  // runs the ratio handler, which sends word A with D still 0
    if (loadFailure_) {
        std::rethrow_exception(std::exchange(loadFailure_, nullptr));
    }
    tuner_.chooseStartSettings();
    composeB();
    tuner_.setBusSpeed(scvDel->value());
    tuner_.idle();
    loaded_ = true;
}

void Form1::hscDiv_Change() {
    tuner_.setRatio(hscDiv->value());
    txtFM->setText(frequencyText(tuner_.ratio()));
    txtDiv->setText(QString::number(hscDiv->value()));
    txtA->setText(QString::fromStdString(tuner_.wordA()));
    sendSafely(&saa1057::Tuner::sendWordA);
}

void Form1::tuneTo(std::int32_t ratio) {
    if (hscDiv->value() == ratio) {
        hscDiv_Change();
        return;
    }
    hscDiv->setValue(ratio);
}

void Form1::scvDel_Change() {
    tuner_.setBusSpeed(scvDel->value());
}

void Form1::cmdSend_Click() {
    composeB();
    sendSafely(&saa1057::Tuner::sendWordB);
}

void Form1::toggle_Click(const Toggle& toggle) {
    const std::size_t flag = tuner_.choice(toggle.setting) == 1 ? 0 : 1;
    tuner_.choose(toggle.setting, flag);
    toggle.label->setText(choiceText(toggle.setting, flag));
    composeB();
}

void Form1::list_Click(const CodeList& codeList) {
    // Nothing selected (-1) has no code: the setting keeps the one it had.
    const int position = codeList.list->selectedPosition();
    if (position >= 0 && static_cast<std::size_t>(position) < saa1057::fieldOf(codeList.setting).choices.size()) {
        tuner_.choose(codeList.setting, static_cast<std::size_t>(position));
    }
    composeB();
}

void Form1::composeB() {
    txtB->setText(QString::fromStdString(tuner_.wordB()));
}

// Port failures stop here: no exception may unwind through Qt's signal delivery.
void Form1::sendSafely(void (saa1057::Tuner::*send)()) {
    try {
        (tuner_.*send)();
    } catch (const saa1057::PortError& error) {
        reportPortFailure(error);
        return;
    }
    showSent();
}

void Form1::reportPortFailure(const saa1057::PortError& error) {
    if (!loaded_) {
        loadFailure_ = std::current_exception();  // load() raises it once the handler is done
        return;
    }
    std::cerr << error.what() << '\n';
    // The dialog waits until the input event that sent is over: opened inside a press on an
    // arrow, it would swallow the release while the arrow's auto-repeat kept stepping the chip.
    hscDiv->letGo();
    const QString message = QString::fromUtf8(error.what());
    showNotSent(message);
    if (std::exchange(dialogOpen_, true)) {
        return;  // one dialog at a time; the footer already tells of this failure too
    }
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            QMessageBox::warning(this, kCaption, message);
            dialogOpen_ = false;
        },
        Qt::QueuedConnection);
}

void Form1::showSent() {
    if (!std::exchange(notSent_, false)) {
        return;
    }
    footer_->setText(footerText_);
    footer_->setToolTip({});
    footer_->setPalette(QPalette());  // back to the window's own colours
    footer_->setAutoFillBackground(false);
}

void Form1::showNotSent(const QString& message) {
    notSent_ = true;
    footer_->setText(footer_->fontMetrics().elidedText(QString(kNotSent) + shortReason(message), Qt::ElideRight,
                                                       footer_->contentsRect().width()));
    footer_->setToolTip(message);
    QPalette palette = footer_->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(kNotSentColours.text));
    palette.setColor(QPalette::Window, QColor::fromRgb(kNotSentColours.background));
    footer_->setPalette(palette);
    footer_->setAutoFillBackground(true);
}

}  // namespace panel
