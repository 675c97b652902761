#pragma once

#include <QIcon>

namespace app {

// The program's own icon, the one installed for the desktop, drawn at the sizes window managers
// ask for, the first time one asks. Needs the application object.
QIcon windowIcon();

}  // namespace app
