#pragma once
// Tuning to a typed frequency: a small dialog that takes MHz or a ratio N by the command-line
// sender's own rules, and the ways the window opens it (Ctrl+G, "Tune to…" in the context menu
// of the frequency and ratio boxes).

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "description.hpp"
#include "tune.hpp"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace panel {

class TuneDialog : public QDialog {
    Q_OBJECT
public:
    using Unit = window::TuneUnit;
    // Tunes to what was typed in the unit; "" when taken, else why not.
    using Tune = std::function<std::string(Unit, const std::string& typed)>;
    // The present tuning in the unit.
    using Present = std::function<std::string(Unit)>;

    // Opens with the present tuning in `unit`, selected, so that typing replaces it.
    TuneDialog(Unit unit, const std::string& present, Tune tune, QWidget* parent);

    // Tunes to what the rules take and closes; anything else stays in the box with the rule's
    // message, and nothing is sent.
    void accept() override;

private:
    QLineEdit* txtTune = nullptr;
    QRadioButton* optMHz = nullptr;
    QRadioButton* optRatio = nullptr;
    QLabel* lblProblem = nullptr;
    Tune tune_;
};

// Ctrl+G in `form`, and "Tune to…" in the context menus of the boxes that tune, open the dialog
// in the box's unit; its OK hands what was typed to `tune`. Ctrl+R, and "Sweep…" in the menu of
// the box that offers it, call `sweep`.
void offerTuning(QWidget* form, const std::vector<std::pair<QLineEdit*, window::Control>>& boxes,
                 TuneDialog::Present present, TuneDialog::Tune tune, std::function<void()> sweep);

}  // namespace panel
