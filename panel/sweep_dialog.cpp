#include "sweep_dialog.hpp"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "form1.hpp"
#include "layout.hpp"
#include "spoken.hpp"
#include "tune.hpp"

namespace panel {
namespace {

// The boxes' object names, in the order of window::SweepBox.
constexpr std::array<const char*, window::kSweepBoxes> kBoxNames{"txtStart", "txtStop", "txtStep", "txtDwell",
                                                                 "txtRepeat"};

}  // namespace

SweepDialog::SweepDialog(std::function<void(saa1057::SweepPlan)> start, std::function<void()> stop,
                         std::function<saa1057::Grid()> grid, QWidget* parent)
    : QDialog(parent), start_(std::move(start)), stop_(std::move(stop)), grid_(std::move(grid)) {
    setObjectName("SweepDialog");
    setWindowTitle(qtText(window::kSweepTitle));
    auto* form = new QFormLayout;
    const window::SweepTexts first = window::firstSweepTexts(localeSeparator());
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i] = new QLineEdit(QString::fromStdString(first[i]), this);
        boxes_[i]->setObjectName(kBoxNames[i]);
        boxes_[i]->setAccessibleName(qtText(window::kSweepBoxCaption[i]));
        // The "&" only for drawing: Alt and its letter focus the box.
        auto* caption = new QLabel(qtText(window::drawnWithMnemonic(window::kSweepBoxCaption[i])), this);
        caption->setBuddy(boxes_[i]);
        form->addRow(caption, boxes_[i]);
    }
    lblSweep = new QLabel(this);
    lblSweep->setObjectName("lblSweep");
    lblSweep->setTextFormat(Qt::PlainText);  // it repeats what was typed, and a port's message
    lblSweep->setWordWrap(true);
    lblSweep->setMinimumWidth(window::kTuneMessageWidth * fontMetrics().averageCharWidth());
    lblSweep->setAccessibleName("How far the sweep got, or why it cannot start");
    cmdStart = new QPushButton(qtText(window::drawnWithMnemonic(window::kSweepStart)), this);
    cmdStart->setObjectName("cmdStart");
    cmdStart->setDefault(true);
    cmdStart->setAccessibleDescription("Sends the first frequency at once, then each next one after the dwell");
    cmdStop = new QPushButton(qtText(window::drawnWithMnemonic(window::kSweepStop)), this);
    cmdStop->setObjectName("cmdStop");
    cmdStop->setEnabled(false);
    cmdStop->setAccessibleDescription("Ends the sweep after the frame on the wire; Escape does the same");
    auto* cmdClose = new QPushButton(qtText(window::drawnWithMnemonic(window::kSweepClose)), this);
    cmdClose->setObjectName("cmdClose");
    cmdClose->setAutoDefault(false);
    connect(cmdClose, &QPushButton::clicked, this, &SweepDialog::reject);
    connect(cmdStart, &QPushButton::clicked, this, &SweepDialog::startClicked);
    connect(cmdStop, &QPushButton::clicked, this, [this] { stop_(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdStop);
    buttons->addWidget(cmdClose);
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
    auto plan = window::readSweep(typed, grid_(), localeSeparator());
    if (!plan) {
        lblSweep->setText(QString::fromStdString(plan.problem));
        adjustSize();
        return;
    }
    start_(std::move(plan.value));
}

void SweepDialog::showSweep(std::string_view line, bool running) {
    running_ = running;
    lblSweep->setText(qtText(line));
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
