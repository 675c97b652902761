#pragma once

#include <QString>

#include "system_port.hpp"
#include "port.hpp"

class QWidget;

namespace app {

// Builds the window, runs its load sequence and the event loop; returns the exit status.
// A port that cannot be had at the first write is told on standard error and in a dialog,
// the window is never shown, and the status is 1. `beside`, when given, is the bus monitor,
// shown next to it and shown again from its context menu and key.
int runPanel(saa1057::PortAccess& port, QWidget* beside = nullptr);

// The panel on the port its options chose: a parallel port, three GPIO lines or a serial
// port's lines; the footer names it.
int runOnPort(const saa1057::PortChoice& choice);

// The panel on the virtual chip, with the bus monitor beside it and a line a frame on stdout.
int runSimulated();

}  // namespace app
