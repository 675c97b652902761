#pragma once

#include <QWidget>
#include <optional>

#include "virtual_chip.hpp"

namespace monitor {

// A logic analyser's view of one frame: the clock, data and enable lines as traces, one step a
// port write, each bit numbered, the decoded word over its bits, the load pulse marked.
class TraceView : public QWidget {
    Q_OBJECT
public:
    explicit TraceView(QWidget* parent = nullptr);
    void showFrame(const saa1057::FrameReport& frame);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double xOf(std::size_t sample) const;
    void drawLine(QPainter& painter, int row, bool saa1057::Lines::*line) const;
    void drawBits(QPainter& painter) const;
    void drawMarks(QPainter& painter) const;

    std::optional<saa1057::FrameReport> frame_;
};

}  // namespace monitor
