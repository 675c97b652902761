#include "tune_dialog.hpp"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>


namespace panel {
namespace {

const QKeySequence kTuneKey(QString::fromUtf8(window::kTuneKey.data(), window::kTuneKey.size()), QKeySequence::PortableText);

std::string decimalPoint() {
    return QLocale().decimalPoint().toStdString();
}

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

QString unitCaption(TuneDialog::Unit unit) {
    return text(window::kTuneUnitCaption[static_cast<std::size_t>(unit)]);
}

void openDialog(QWidget* window, TuneDialog::Unit unit, std::int32_t currentRatio,
                const std::function<void(std::int32_t)>& tuneTo) {
    auto* dialog = new TuneDialog(unit, currentRatio, window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::accepted, window, [dialog, tuneTo] { tuneTo(dialog->ratio()); });
    dialog->open();
}

}  // namespace

TuneDialog::TuneDialog(Unit unit, std::int32_t currentRatio, QWidget* parent) : QDialog(parent) {
    setObjectName("TuneDialog");
    setWindowTitle(text(window::kTuneTitle));
    optMHz = new QRadioButton(unitCaption(Unit::MHz), this);
    optMHz->setObjectName("optMHz");
    optRatio = new QRadioButton(unitCaption(Unit::Ratio), this);
    optRatio->setObjectName("optRatio");
    (unit == Unit::MHz ? optMHz : optRatio)->setChecked(true);
    txtTune = new QLineEdit(QString::fromStdString(window::presentTuning(unit, currentRatio, decimalPoint())), this);
    txtTune->setObjectName("txtTune");
    txtTune->selectAll();
    lblProblem = new QLabel(this);
    lblProblem->setObjectName("lblProblem");
    lblProblem->setWordWrap(true);
    // Wide enough that a rule's message takes two or three lines, not a column of words.
    lblProblem->setMinimumWidth(window::kTuneMessageWidth * fontMetrics().averageCharWidth());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TuneDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TuneDialog::reject);
    for (QRadioButton* option : {optMHz, optRatio}) {
        connect(option, &QRadioButton::toggled, lblProblem, &QLabel::clear);
    }

    txtTune->setAccessibleName("Frequency or ratio to tune to");
    txtTune->setAccessibleDescription("A frequency in MHz, with a point or the locale's separator, or a "
                                      "division ratio N, as the option above says; OK sends it as word A");
    optMHz->setAccessibleDescription("Read the typed number as a frequency in MHz");
    optRatio->setAccessibleDescription("Read the typed number as the division ratio N");
    lblProblem->setAccessibleName("Why the typed number cannot be tuned to");

    auto* units = new QHBoxLayout;
    units->addWidget(optMHz);
    units->addWidget(optRatio);
    units->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(units);
    layout->addWidget(txtTune);
    layout->addWidget(lblProblem);
    layout->addWidget(buttons);
    txtTune->setFocus();
}

void TuneDialog::accept() {
    const saa1057::ParsedRatio parsed = window::readTuning(optMHz->isChecked() ? Unit::MHz : Unit::Ratio,
                                                           txtTune->text().toStdString(), decimalPoint());
    if (!parsed) {
        lblProblem->setText(QString::fromStdString(parsed.problem));
        adjustSize();  // a top-level window does not grow by itself for a wrapped label's lines
        txtTune->selectAll();
        txtTune->setFocus();
        return;
    }
    ratio_ = parsed.ratio;
    QDialog::accept();
}

void offerTuning(QWidget* window, QLineEdit* frequencyBox, QLineEdit* ratioBox,
                 std::function<std::int32_t()> currentRatio, std::function<void(std::int32_t)> tuneTo) {
    auto* shortcut = new QShortcut(kTuneKey, window);
    QObject::connect(shortcut, &QShortcut::activated, window, [=] {
        openDialog(window, TuneDialog::Unit::MHz, currentRatio(), tuneTo);
    });
    const std::pair<QLineEdit*, TuneDialog::Unit> boxes[] = {{frequencyBox, TuneDialog::Unit::MHz},
                                                              {ratioBox, TuneDialog::Unit::Ratio}};
    for (const auto& [box, unit] : boxes) {
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(box, &QWidget::customContextMenuRequested, box, [=, box = box, unit = unit](QPoint at) {
            QMenu* menu = box->createStandardContextMenu();
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->addSeparator();
            QAction* tune = menu->addAction(text(window::kTuneCommand));
            tune->setObjectName("actTune");
            tune->setShortcut(kTuneKey);  // shown, so that the menu teaches the key
            tune->setShortcutVisibleInContextMenu(true);
            QObject::connect(tune, &QAction::triggered, window,
                             [=] { openDialog(window, unit, currentRatio(), tuneTo); });
            menu->popup(box->mapToGlobal(at));
        });
    }
}

}  // namespace panel
