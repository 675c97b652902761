#include "sweep_dialog.hpp"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "tune.hpp"

namespace panel {
namespace {

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

std::string decimalPoint() {
    return QLocale().decimalPoint().toStdString();
}

// The boxes' object names, in the order of window::SweepBox.
constexpr std::array<const char*, window::kSweepBoxes> kBoxNames{"txtStart", "txtStop", "txtStep", "txtDwell",
                                                                 "txtRepeat"};

}  // namespace

SweepDialog::SweepDialog(std::function<void(saa1057::SweepPlan)> start, std::function<void()> stop, QWidget* parent)
    : QDialog(parent), start_(std::move(start)), stop_(std::move(stop)) {
    setObjectName("SweepDialog");
    setWindowTitle(text(window::kSweepTitle));
    auto* form = new QFormLayout;
    const window::SweepTexts first = window::firstSweepTexts(decimalPoint());
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i] = new QLineEdit(QString::fromStdString(first[i]), this);
        boxes_[i]->setObjectName(kBoxNames[i]);
        boxes_[i]->setAccessibleName(text(window::kSweepBoxCaption[i]));
        form->addRow(text(window::kSweepBoxCaption[i]), boxes_[i]);
    }
    lblSweep = new QLabel(this);
    lblSweep->setObjectName("lblSweep");
    lblSweep->setWordWrap(true);
    lblSweep->setMinimumWidth(window::kTuneMessageWidth * fontMetrics().averageCharWidth());
    lblSweep->setAccessibleName("How far the sweep got, or why it cannot start");
    cmdStart = new QPushButton(text(window::kSweepStart), this);
    cmdStart->setObjectName("cmdStart");
    cmdStart->setDefault(true);
    cmdStart->setAccessibleDescription("Sends the first frequency at once, then each next one after the dwell");
    cmdStop = new QPushButton(text(window::kSweepStop), this);
    cmdStop->setObjectName("cmdStop");
    cmdStop->setEnabled(false);
    cmdStop->setAccessibleDescription("Ends the sweep after the frame on the wire; Escape does the same");
    connect(cmdStart, &QPushButton::clicked, this, &SweepDialog::startClicked);
    connect(cmdStop, &QPushButton::clicked, this, [this] { stop_(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdStop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblSweep);
    layout->addLayout(buttons);
    boxes_.front()->setFocus();
}

void SweepDialog::startClicked() {
    window::SweepTexts typed;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        typed[i] = boxes_[i]->text().toStdString();
    }
    auto plan = window::readSweep(typed, decimalPoint());
    if (!plan) {
        lblSweep->setText(QString::fromStdString(plan.problem));
        adjustSize();
        return;
    }
    start_(std::move(plan.value));
}

void SweepDialog::showSweep(std::string_view line, bool running) {
    running_ = running;
    lblSweep->setText(text(line));
    cmdStart->setEnabled(!running);
    cmdStop->setEnabled(running);
    for (QLineEdit* box : boxes_) {
        box->setReadOnly(running);
    }
    (running ? cmdStop : cmdStart)->setFocus();
}

void SweepDialog::reject() {
    if (running_) {
        stop_();  // Escape first ends the run; a second closes the dialog
        return;
    }
    QDialog::reject();
}

}  // namespace panel
