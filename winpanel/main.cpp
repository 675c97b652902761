// saa1057-panel.exe: the window on Windows. Reads the options before anything else, gets the
// port, builds the window and runs its load, then the message loop.
#include <windows.h>

#include <commctrl.h>

#include <memory>

#include "form1_window.hpp"
#include "panel_options.hpp"
#include "port.hpp"
#include "system_port.hpp"
#include "win_text.hpp"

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
        const std::unique_ptr<saa1057::PortAccess> port = saa1057::systemPort(options.device);
        winpanel::Form1Window window(instance, *port, "Port: " + port->describe());
        window.load();
        window.show(show);
        return winpanel::runMessageLoop(window.handle());
    } catch (const saa1057::PortError& error) {
        winpanel::tellOperator(error.what(), winpanel::Tone::error);
        return 1;
    }
}
