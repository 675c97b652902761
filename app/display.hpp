#pragma once
// Opening the window system, with plain words when there is none or it does not answer.

#include <QApplication>
#include <memory>
#include <optional>
#include <string>

#include "options.hpp"

namespace app {

// Why the window cannot open, found before Qt is tried: nothing names a window system, or the
// local X server takes a connection and does not answer it (Qt would wait for ever).
std::optional<std::string> missingDisplay(const PanelOptions& options);

// QApplication on the given arguments, which takes Qt's own options out of them. When Qt cannot
// reach the window system (it would abort), says so on standard error and ends with status 1.
std::unique_ptr<QApplication> openDisplay(int& argc, char** argv);

}  // namespace app
