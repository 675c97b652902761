#pragma once
// The window's Qt face: draws the controls the description names, reports their notifications
// to the behaviour (window/form1_model.hpp) and shows what it is told. What the operator
// chooses is held by the tuner inside the behaviour, which also sends it.

#include <QTimer>
#include <QWidget>
#include <array>
#include <string>

#include "form1_model.hpp"
#include "port.hpp"
#include "tuner.hpp"

namespace panel {

class SweepDialog;

class Form1 : public QWidget, private window::Face, private window::SweepFace {
    Q_OBJECT
public:
    static constexpr const char* kCaption = window::kCaption.data();

    // footer: one line that says what the window drives. spinner: what waits the bus delays.
    Form1(saa1057::PortAccess& port, const QString& footer, saa1057::Spinner& spinner = saa1057::busyWait(),
          QWidget* parent = nullptr);

    // Brings the window to its working state and sends word A for 108 MHz. Run it once, before
    // the window is shown. Throws PortError when the port cannot be had at the first write.
    void load() { model_.load(); }

    const saa1057::Tuner& tuner() const { return model_.tuner(); }

    // Tunes to a ratio: it goes out as word A, also when it is held (the dialog's OK hands the
    // typed text to the model's tune instead).
    void tuneTo(std::int32_t ratio) { model_.tuneTo(ratio); }

    // Ctrl+R, or "Sweep…" in the frequency box's context menu: the sweep dialog, one for the window.
    void openSweep();
    bool sweeping() const { return model_.sweeping(); }

private:
    QWidget* make(const window::ControlDescription& description);
    void applyLooks(QWidget* widget, const window::ControlDescription& description);
    void wire(QWidget* widget, const window::ControlDescription& description);
    void applyTabOrder();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QWidget* widget(window::Control control) const { return widgets_[static_cast<std::size_t>(control)]; }

    // What the behaviour tells the face.
    void showText(window::Control control, std::string_view text) override;
    void showValue(window::Control bar, std::int32_t value) override;
    void showFooter(const window::Footer& footer) override;
    void letGo(window::Control bar) override;
    void showDialogLater(std::string_view message) override;
    std::string decimalSeparator() const override;
    // What a sweep asks of the face: the event loop's timer, and the dialog's line.
    void wakeAt(saa1057::SweepClock::time_point due) override;
    void cancelWake() override;
    void showSweep(std::string_view line, bool running) override;

    window::Form1Model model_;
    std::array<QWidget*, window::kControlCount> widgets_{};
    QTimer sweepTimer_;
    SweepDialog* sweepDialog_ = nullptr;
};

// The user's locale's decimal separator, with which the window and its dialog show and read
// frequencies.
std::string localeSeparator();

// The frequency of a ratio as the window shows it: a general number in the user's locale.
QString frequencyText(std::int32_t iDiv, const saa1057::Grid& grid);

}  // namespace panel
