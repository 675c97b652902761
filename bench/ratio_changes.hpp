#pragma once
// The two windows whose repaint after a ratio change is compared: the panel over a port that
// does nothing, and the bare panel (bare_windows.hpp), whose four displays change the same way.
// Each `change()` moves the ratio by one step and back in turns.

#include <QApplication>
#include <QScrollBar>
#include <array>

#include "bare_windows.hpp"
#include "form1.hpp"
#include "null_port.hpp"

namespace saa1057::bench {

inline constexpr std::array<std::int32_t, 2> kChangedRatios{kStartRatio, kStartRatio + 10};

class PanelRatioChanges {
public:
    PanelRatioChanges() : form_(port_, "bench", noWait_) {
        form_.load();
        form_.show();
        QApplication::processEvents();
        hscDiv_ = form_.findChild<QScrollBar*>("hscDiv");
    }
    void change() {
        hscDiv_->setValue(kChangedRatios[next_]);
        next_ = 1 - next_;
    }

private:
    NullPort port_;
    NoWait noWait_;
    panel::Form1 form_;
    QScrollBar* hscDiv_ = nullptr;
    std::size_t next_ = 1;
};

class BareRatioChanges {
public:
    BareRatioChanges() : displays_(buildPanel(window_)) {
        window_.show();
        QApplication::processEvents();
    }
    void change() {
        const int ratio = kChangedRatios[next_];
        next_ = 1 - next_;
        displays_.slider->setValue(ratio);
        displays_.frequency->setText(QString::number(ratio / 100.0));
        displays_.ratio->setText(QString::number(ratio));
        displays_.word->setText(QString::number(ratio, 2).rightJustified(16, '0'));
    }

private:
    QWidget window_;
    BareDisplays displays_;
    std::size_t next_ = 1;
};

}  // namespace saa1057::bench
