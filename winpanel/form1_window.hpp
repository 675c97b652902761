#pragma once
// The main window, `Form1`, with Win32's own controls.

#include <windows.h>

#include "port.hpp"

namespace winpanel {

class Form1Window {
public:
    Form1Window(HINSTANCE instance, saa1057::PortAccess& port);
    ~Form1Window();
    Form1Window(const Form1Window&) = delete;
    Form1Window& operator=(const Form1Window&) = delete;

    void show(int how);
    HWND handle() const { return window_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void sizeToDpi(int dpi);

    saa1057::PortAccess& port_;
    HWND window_ = nullptr;
};

// Until the window closes; the tab key and the buttons' keys go through IsDialogMessage.
int runMessageLoop(HWND window);

}  // namespace winpanel
