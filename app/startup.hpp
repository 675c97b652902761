#pragma once

#include <QRect>
#include <QString>

#include "gpio_lines.hpp"
#include "port.hpp"

class QWidget;

namespace app {

// Builds the window, runs its load sequence and the event loop; returns the exit status.
// A port that cannot be had at the first write is told on standard error and in a dialog,
// the window is never shown, and the status is 1. `beside`, when given, is shown next to it.
int runPanel(saa1057::PortAccess& port, QWidget* beside = nullptr);

// Where a window of `size` (its frame included) goes beside `panel` (the panel's frame): to its
// right, else to its left, and in any case inside `available`, the screen's area for windows.
QPoint placeBeside(const QRect& panel, const QSize& size, const QRect& available);

// Shows `beside` next to the shown `panel`, kept on the panel's screen.
void showBeside(const QWidget& panel, QWidget& beside);

// The panel on the first parallel port or another ppdev device.
int runOnPort(const QString& device);

// The panel on three GPIO lines; the footer names the chip and the lines.
int runOnGpio(const saa1057::GpioLines& lines);

// The panel on the virtual chip, with the bus monitor beside it and a line a frame on stdout.
int runSimulated();

}  // namespace app
