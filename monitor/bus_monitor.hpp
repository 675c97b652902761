#pragma once

#include <QWidget>
#include <array>

#include "virtual_chip.hpp"
#include "word_b.hpp"

class QFormLayout;
class QLabel;

namespace monitor {

class TraceView;

// What the virtual chip holds now, and the last frame it saw as traces. It follows the chip
// from construction on, so make it before the first frame is sent.
class BusMonitor : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "SAA1057 bus monitor (virtual chip)";

    explicit BusMonitor(saa1057::VirtualChip& chip, QWidget* parent = nullptr);

private:
    // A row of the name and `value` (a plain label when none is given).
    QLabel* addRow(const QString& name, const char* objectName, QLabel* value = nullptr);
    void refresh();

    saa1057::VirtualChip& chip_;
    QLabel* ratio_ = nullptr;
    QLabel* frequency_ = nullptr;
    QLabel* wordA_ = nullptr;
    QLabel* wordB_ = nullptr;
    std::array<QLabel*, saa1057::kWordBFieldCount> settings_{};
    QLabel* frames_ = nullptr;
    QLabel* fault_ = nullptr;
    TraceView* trace_ = nullptr;
    QFormLayout* form_ = nullptr;
};

}  // namespace monitor
