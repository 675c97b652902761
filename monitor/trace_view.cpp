#include "trace_view.hpp"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace monitor {
namespace {

constexpr int kLabelWidth = 64;
constexpr int kTop = 44;        // room for the bit numbers and the word
constexpr int kRowHeight = 46;
constexpr int kSwing = 26;      // from low to high level
constexpr int kMinStep = 7;     // pixels a write, at the least

struct Trace {
    const char* name;
    bool saa1057::Lines::*line;
    QColor colour;
};

const std::array kTraces{
    Trace{"Clock", &saa1057::Lines::clock, QColor(0, 110, 0)},
    Trace{"Data", &saa1057::Lines::data, QColor(0, 70, 200)},
    Trace{"Enable", &saa1057::Lines::enable, QColor(150, 60, 0)},
};

const QColor kFaultColour(200, 0, 0);
const QColor kLoadColour(255, 220, 120);
// The traces' colours are chosen for this paper, so the view keeps it on a dark desktop too,
// with its texts in ink that reads on it.
const QColor kPaper(255, 255, 255);
const QColor kInk(0, 0, 0);
const QColor kFaintInk(90, 90, 90);  // the bit numbers

int lowOf(int row) {
    return kTop + row * kRowHeight + kSwing;
}

}  // namespace

TraceView::TraceView(QWidget* parent) : QWidget(parent) {
    setObjectName("traceView");
    QPalette paper = palette();
    paper.setColor(QPalette::Base, kPaper);
    paper.setColor(QPalette::Text, kInk);
    paper.setColor(QPalette::PlaceholderText, kFaintInk);
    setPalette(paper);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setMinimumSize(sizeHint());
}

QSize TraceView::sizeHint() const {
    // A frame of word B with many ones has about 80 writes.
    return {kLabelWidth + 84 * kMinStep + 16, kTop + static_cast<int>(kTraces.size()) * kRowHeight + 30};
}

void TraceView::showFrame(const saa1057::FrameReport& frame) {
    frame_ = frame;
    update();
}

double TraceView::xOf(std::size_t sample) const {
    const double step = std::max<double>(
        kMinStep, (width() - kLabelWidth - 16) / std::max<double>(1, frame_->trace.size()));
    return kLabelWidth + step * static_cast<double>(sample);
}

void TraceView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t row = 0; row < kTraces.size(); ++row) {
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(4, lowOf(static_cast<int>(row)) - kSwing, kLabelWidth - 8, kSwing),
                         Qt::AlignVCenter | Qt::AlignLeft, kTraces[row].name);
    }
    if (!frame_) {
        painter.drawText(rect(), Qt::AlignCenter, "No frame yet");
        return;
    }
    drawMarks(painter);
    for (std::size_t row = 0; row < kTraces.size(); ++row) {
        painter.setPen(QPen(kTraces[row].colour, 2));
        drawLine(painter, static_cast<int>(row), kTraces[row].line);
    }
    drawBits(painter);
}

void TraceView::drawLine(QPainter& painter, int row, bool saa1057::Lines::*line) const {
    const auto levelY = [row](bool high) { return lowOf(row) - (high ? kSwing : 0); };
    QPainterPath path;
    const auto& trace = frame_->trace;
    path.moveTo(xOf(0), levelY(trace.front().*line));
    for (std::size_t i = 1; i < trace.size(); ++i) {
        path.lineTo(xOf(i), levelY(trace[i - 1].*line));
        path.lineTo(xOf(i), levelY(trace[i].*line));
    }
    path.lineTo(xOf(trace.size()), levelY(trace.back().*line));
    painter.drawPath(path);
}

// Over each clock pulse its number (0 is the leading zero), and the bit the chip took.
void TraceView::drawBits(QPainter& painter) const {
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    painter.setFont(small);
    for (std::size_t n = 0; n < frame_->pulses.size(); ++n) {
        const std::size_t at = frame_->pulses[n];
        const QRectF cell(xOf(at) - 10, kTop - 18, xOf(at + 1) - xOf(at) + 20, 16);
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(cell, Qt::AlignCenter, QString::number(n));
        painter.setPen(kTraces[1].colour);
        const QRectF bitCell = cell.translated(0, kRowHeight + 2);
        painter.drawText(bitCell, Qt::AlignCenter, frame_->trace[at].data ? "1" : "0");
    }
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    QString caption;
    if (frame_->received) {
        caption = QString("%1 %2").arg(frame_->received->isWordA() ? "Word A" : "Word B",
                                       QString::fromStdString(frame_->received->word));
    } else {
        painter.setPen(kFaultColour);
        caption = "Not taken: " + QString::fromStdString(frame_->fault->what);
    }
    painter.drawText(QRect(kLabelWidth, 2, width() - kLabelWidth, 18), Qt::AlignLeft, caption);
}

// The load pulse on a yellow band; where a fault showed, a red line.
void TraceView::drawMarks(QPainter& painter) const {
    const int bottom = lowOf(static_cast<int>(kTraces.size()) - 1) + 6;
    if (frame_->load) {
        const QRectF band(xOf(*frame_->load) - 3, kTop - 2, xOf(*frame_->load + 1) - xOf(*frame_->load) + 6,
                          bottom - kTop + 2);
        painter.fillRect(band, kLoadColour);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRectF(band.left() - 20, bottom + 2, band.width() + 40, 16), Qt::AlignCenter, "load");
    }
    if (frame_->fault) {
        const double x = xOf(static_cast<std::size_t>(frame_->fault->write));
        painter.setPen(QPen(kFaultColour, 2, Qt::DashLine));
        painter.drawLine(QPointF(x, kTop - 2), QPointF(x, bottom));
    }
}

}  // namespace monitor
