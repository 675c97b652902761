#include "tune_dialog.hpp"

#include "keys.hpp"
#include "spoken.hpp"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "form1.hpp"
#include "layout.hpp"

namespace panel {
namespace {

const QKeySequence kTuneKey(qtText(window::keyText(window::Command::Tune)), QKeySequence::PortableText);
const QKeySequence kSweepKey(qtText(window::keyText(window::Command::Sweep)), QKeySequence::PortableText);


QString unitCaption(TuneDialog::Unit unit) {
    return qtText(window::drawnWithMnemonic(window::kTuneUnitCaption[static_cast<std::size_t>(unit)]));
}

void openDialog(QWidget* form, TuneDialog::Unit unit, const TuneDialog::Present& present, const TuneDialog::Tune& tune) {
    auto* dialog = new TuneDialog(unit, present(unit), tune, form);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    placeBesidePanel(*form, *dialog);  // never over the slider and the displays
    dialog->open();
}

}  // namespace

TuneDialog::TuneDialog(Unit unit, const std::string& present, Tune tune, QWidget* parent)
    : QDialog(parent), tune_(std::move(tune)) {
    setObjectName("TuneDialog");
    setWindowTitle(qtText(window::kTuneTitle));
    optMHz = new QRadioButton(unitCaption(Unit::MHz), this);
    optMHz->setObjectName("optMHz");
    optRatio = new QRadioButton(unitCaption(Unit::Ratio), this);
    optRatio->setObjectName("optRatio");
    (unit == Unit::MHz ? optMHz : optRatio)->setChecked(true);
    txtTune = new QLineEdit(QString::fromStdString(present), this);
    txtTune->setObjectName("txtTune");
    txtTune->selectAll();
    lblProblem = new QLabel(this);
    lblProblem->setObjectName("lblProblem");
    lblProblem->setTextFormat(Qt::PlainText);  // it repeats what was typed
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
    txtTune->setAccessibleDescription(
        "A frequency in MHz, with a point or the locale's separator, or a "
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
    const std::string problem = tune_(optMHz->isChecked() ? Unit::MHz : Unit::Ratio, txtTune->text().toStdString());
    if (!problem.empty()) {
        lblProblem->setText(QString::fromStdString(problem));
        adjustSize();  // a top-level window does not grow by itself for a wrapped label's lines
        txtTune->selectAll();
        txtTune->setFocus();
        return;
    }
    QDialog::accept();
}

void offerTuning(QWidget* form, const std::vector<std::pair<QLineEdit*, window::Control>>& boxes,
                 TuneDialog::Present present, TuneDialog::Tune tune, std::function<void()> sweep) {
    auto* shortcut = new QShortcut(kTuneKey, form);
    QObject::connect(shortcut, &QShortcut::activated, form,
                     [=] { openDialog(form, TuneDialog::Unit::MHz, present, tune); });
    QObject::connect(new QShortcut(kSweepKey, form), &QShortcut::activated, form, sweep);
    for (const auto& [box, control] : boxes) {
        const TuneDialog::Unit unit = *window::describe(control).traits.tunes;
        const bool sweeps = window::offersSweep(control);
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(box, &QWidget::customContextMenuRequested, box, [=, box = box](QPoint at) {
            QMenu* menu = box->createStandardContextMenu();
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->addSeparator();
            QAction* command = menu->addAction(qtText(window::commandKey(window::Command::Tune).caption));
            command->setObjectName("actTune");
            command->setShortcut(kTuneKey);  // shown, so that the menu teaches the key
            command->setShortcutVisibleInContextMenu(true);
            QObject::connect(command, &QAction::triggered, form, [=] { openDialog(form, unit, present, tune); });
            if (sweeps) {
                QAction* sweeping = menu->addAction(qtText(window::commandKey(window::Command::Sweep).caption));
                sweeping->setObjectName("actSweep");
                sweeping->setShortcut(kSweepKey);
                sweeping->setShortcutVisibleInContextMenu(true);
                QObject::connect(sweeping, &QAction::triggered, form, sweep);
            }
            menu->addActions(form->actions());  // the window's own, as its menu offers them
            menu->popup(box->mapToGlobal(at));
        });
    }
}

}  // namespace panel
