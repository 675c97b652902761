// saa1057-panel.exe: the window on Windows. Reads the options before anything else, gets the
// port, builds the window and runs its load, then the message loop.
#include <windows.h>

#include <commctrl.h>

#include <memory>

#include "bus_monitor_window.hpp"
#include "form1_window.hpp"
#include "panel_options.hpp"
#include "port.hpp"
#include "system_port.hpp"
#include "virtual_chip.hpp"
#include "win_text.hpp"

namespace {

// The load runs before the window is shown: a port that cannot be had ends the program there.
int runPanel(HINSTANCE instance, saa1057::PortAccess& port, int show, winpanel::BusMonitorWindow* monitor) {
    // The port as Windows names it and the library: "Port: " before it would cut the line short.
    winpanel::Form1Window window(instance, port, port.describe());
    window.load();
    window.show(show);
    if (monitor != nullptr) {
        monitor->showBeside(window.handle());
    }
    return winpanel::runMessageLoop(window);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    const winpanel::PanelOptions options = winpanel::parsePanelArguments(winpanel::commandLineArguments());
    if (options.exitNow) {
        winpanel::tellOperator(options.message,
                               options.exitStatus == 0 ? winpanel::Tone::information : winpanel::Tone::error);
        return options.exitStatus;
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        if (options.simulate) {
            saa1057::VirtualChip chip;
            winpanel::BusMonitorWindow monitor(instance, chip);
            return runPanel(instance, chip, show, &monitor);
        }
        const std::unique_ptr<saa1057::PortAccess> port =
            options.serial ? saa1057::serialPort(*options.serial) : saa1057::systemPort(options.device);
        return runPanel(instance, *port, show, nullptr);
    } catch (const saa1057::PortError& error) {
        winpanel::tellOperator(error.what(), winpanel::Tone::error);
        return 1;
    }
}
