#pragma once
// Tuning to a typed frequency: a small dialog that takes MHz or a ratio N by the command-line
// sender's own rules, and the ways the window opens it (Ctrl+G, "Tune to…" in the context menu
// of the frequency and ratio boxes).

#include <QDialog>
#include <cstdint>
#include <functional>

#include "tune.hpp"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace panel {

class TuneDialog : public QDialog {
    Q_OBJECT
public:
    using Unit = window::TuneUnit;

    // Opens with the present tuning in `unit`, selected, so that typing replaces it.
    TuneDialog(Unit unit, std::int32_t currentRatio, QWidget* parent);

    // What OK took; only meaningful once the dialog was accepted.
    std::int32_t ratio() const { return ratio_; }

    // Takes only what the rules take; anything else stays in the box with the rule's message.
    void accept() override;

private:
    QLineEdit* txtTune = nullptr;
    QRadioButton* optMHz = nullptr;
    QRadioButton* optRatio = nullptr;
    QLabel* lblProblem = nullptr;
    std::int32_t ratio_ = 0;
};

// Ctrl+G in `window`, and "Tune to…" in the context menus of the two boxes, open the dialog;
// its OK hands the ratio to `tuneTo`.
void offerTuning(QWidget* window, QLineEdit* frequencyBox, QLineEdit* ratioBox,
                 std::function<std::int32_t()> currentRatio, std::function<void(std::int32_t)> tuneTo);

}  // namespace panel
