#pragma once
// Sweep…: a dialog beside the window with the start, stop and step in MHz, the dwell and the
// repeat, read by the sender's own rules (window/sweeping.hpp), and Start and Stop. The run is
// the window model's; the dialog shows how far it got. Stop or Escape ends it after the frame
// on the wire; Escape closes the dialog when nothing runs.

#include <QDialog>
#include <array>
#include <functional>

#include "sweeping.hpp"

class QLabel;
class QLineEdit;
class QPushButton;

namespace panel {

class SweepDialog : public QDialog {
    Q_OBJECT
public:
    // `grid`: the one the chip tunes on, when Start reads the boxes.
    SweepDialog(std::function<void(saa1057::SweepPlan)> start, std::function<void()> stop,
                std::function<saa1057::Grid()> grid, QWidget* parent);

    // The run's line after each frame and at its end, and whether it still runs.
    void showSweep(std::string_view line, bool running);

    void reject() override;

private:
    void startClicked();

    std::function<void(saa1057::SweepPlan)> start_;
    std::function<void()> stop_;
    std::function<saa1057::Grid()> grid_;
    std::array<QLineEdit*, window::kSweepBoxes> boxes_{};
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdStop = nullptr;
    QLabel* lblSweep = nullptr;
    bool running_ = false;
};

}  // namespace panel
