#pragma once

#include <QString>

#include "port.hpp"

namespace app {

// Builds the window, runs its load sequence and the event loop; returns the exit status.
// A port that cannot be had at the first write is told on standard error and in a dialog,
// the window is never shown, and the status is 1.
int runPanel(saa1057::PortAccess& port);

}  // namespace app
