#include "bus_monitor.hpp"

#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "frequency.hpp"
#include "trace_view.hpp"

namespace monitor {
namespace {

const QString kNotYet = "not received yet";

// A label whose text becomes selectable, to copy it, once the pointer comes over it: a
// selectable label keeps a text document of its own and builds it anew for each text, which for
// the two words was a third of the program's start-up.
class CopyableLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void enterEvent(QEnterEvent* event) override {
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        QLabel::enterEvent(event);
    }
};

}  // namespace

BusMonitor::BusMonitor(saa1057::VirtualChip& chip, QWidget* parent) : QWidget(parent), chip_(chip) {
    setObjectName("BusMonitor");
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    form_ = new QFormLayout;
    layout->addLayout(form_);
    wordA_ = addRow("Word A", "wordA", new CopyableLabel(this));
    ratio_ = addRow("Ratio (N)", "ratio");
    frequency_ = addRow("Frequency", "frequency");
    wordB_ = addRow("Word B", "wordB", new CopyableLabel(this));
    for (std::size_t f = 0; f < settings_.size(); ++f) {
        const saa1057::WordBField& field = saa1057::kWordBFields[f];
        settings_[f] = addRow(QString::fromUtf8(field.label.data(), static_cast<qsizetype>(field.label.size())),
                              field.key.data());
    }
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (QLabel* word : {wordA_, wordB_}) {
        word->setFont(fixed);
    }
    frames_ = addRow("Frames received", "frames");
    fault_ = addRow("Last fault", "fault");
    fault_->setWordWrap(true);
    trace_ = new TraceView(this);
    layout->addWidget(trace_, 1);
    chip_.addListener([this](const saa1057::FrameReport& frame) {
        trace_->showFrame(frame);
        refresh();
    });
    refresh();
}

QLabel* BusMonitor::addRow(const QString& name, const char* objectName, QLabel* value) {
    if (value == nullptr) {
        value = new QLabel(this);
    }
    value->setObjectName(objectName);
    value->setTextFormat(Qt::PlainText);  // what the chip decoded, never markup
    form_->addRow(name + ":", value);
    return value;
}

void BusMonitor::refresh() {
    if (const auto& a = chip_.wordA()) {
        wordA_->setText(QString::fromStdString(a->word));
        ratio_->setText(QString::number(a->ratio()));
        const std::string separator = QLocale().decimalPoint().toStdString();
        const saa1057::Grid grid = chip_.grid();
        const bool rated = saa1057::withinRatedInput(a->ratio(), grid);
        frequency_->setText(QString::fromStdString(saa1057::frequencyText(a->ratio(), grid, separator) + " MHz" +
                                                   (rated ? "" : ", outside the rated input of " +
                                                                     saa1057::ratedInputText())));
    } else {
        for (QLabel* label : {wordA_, ratio_, frequency_}) label->setText(kNotYet);
    }
    const auto& b = chip_.wordB();
    wordB_->setText(b ? QString::fromStdString(b->word) : kNotYet);
    for (std::size_t f = 0; f < settings_.size(); ++f) {
        settings_[f]->setText(b ? QString::fromStdString(saa1057::textOf(saa1057::kWordBFields[f], b->word))
                                : kNotYet);
    }
    frames_->setText(QString::number(chip_.framesReceived()));
    const auto& fault = chip_.lastFault();
    fault_->setText(fault ? QString("%1 (pulse %2, write %3 of its frame)")
                                .arg(QString::fromStdString(fault->what))
                                .arg(fault->bit)
                                .arg(fault->write)
                          : "none");
}

}  // namespace monitor
