// The yardstick for the Windows window's start-up: a bare Win32 program with the same controls
// at the same places (96-DPI pixels), built without our tables, fonts, link or port.
#include <windows.h>

#include <commctrl.h>

namespace {

struct Bare {
    const wchar_t* className;
    DWORD style;
    DWORD extendedStyle;
    int x, y, w, h;
    const wchar_t* text;
};

constexpr DWORD kBox = ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;
const Bare kControls[] = {
    {L"EDIT", kBox, WS_EX_CLIENTEDGE, 44, 292, 145, 25, L"1100000100000000"},
    {L"EDIT", kBox, WS_EX_CLIENTEDGE, 68, 28, 73, 25, L"108"},
    {L"EDIT", kBox, WS_EX_CLIENTEDGE, 36, 80, 141, 25, L"0010101000110000"},
    {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, 44, 144, 61, 17, L"REFH"},
    {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, 44, 192, 61, 17, L"SLA"},
    {L"LISTBOX", kList, WS_EX_CLIENTEDGE, 44, 216, 89, 17, nullptr},
    {L"LISTBOX", kList, WS_EX_CLIENTEDGE, 44, 168, 61, 17, nullptr},
    {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, 44, 240, 61, 17, L"BRM"},
    {L"LISTBOX", kList, WS_EX_CLIENTEDGE, 44, 264, 165, 17, nullptr},
    {L"EDIT", kBox | ES_RIGHT, WS_EX_CLIENTEDGE, 200, 80, 49, 25, L"10800"},
    {L"SCROLLBAR", SBS_HORZ | WS_TABSTOP, 0, 44, 60, 141, 13, nullptr},
    {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, 204, 292, 93, 21, L"Send Word 'B'"},
    {L"SCROLLBAR", SBS_VERT | WS_TABSTOP, 0, 280, 40, 13, 77, nullptr},
    {L"STATIC", SS_LEFT, 0, 300, 64, 29, 29, L"Buss  speed"},
    {L"STATIC", SS_LEFTNOWORDWRAP, 0, 28, 336, 141, 17, L"Port: LPT1 through inpoutx64.dll"},
    {L"STATIC", SS_LEFTNOWORDWRAP, 0, 152, 28, 57, 29, L"MHz"},
    {L"STATIC", SS_LEFTNOWORDWRAP, 0, 208, 60, 41, 13, L"Div (N)"},
    {L"STATIC", SS_LEFTNOWORDWRAP, 0, 136, 148, 145, 17, L"1 Khz Reference frequency"},
    {L"STATIC", SS_LEFTNOWORDWRAP, 0, 136, 168, 73, 17, L"Current (mA)"},
    {L"STATIC", SS_LEFTNOWORDWRAP, 0, 136, 192, 137, 17, L"Load mode - asynchronous"},
    {L"STATIC", SS_LEFTNOWORDWRAP, 0, 136, 216, 121, 17, L"Phase detector mode"},
    {L"STATIC", SS_LEFTNOWORDWRAP, 0, 116, 240, 101, 17, L"Current always on"},
    {L"STATIC", SS_LEFTNOWORDWRAP, 0, 216, 264, 77, 17, L"Test pin"},
    {L"BUTTON", BS_GROUPBOX, 0, 28, 8, 229, 109, L"Word 'A'"},
    {L"BUTTON", BS_GROUPBOX, 0, 28, 128, 281, 197, L"Word 'B'"},
};

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BareForm";
    RegisterClassExW(&windowClass);
    RECT outer{0, 0, 339, 363};
    AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT);
    const HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, L"BareForm", L"SAA1057 Radio tuning PLL (FM)",
                                        WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                                        outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    for (const Bare& c : kControls) {
        CreateWindowExW(c.extendedStyle, c.className, c.text, WS_CHILD | WS_VISIBLE | c.style, c.x, c.y, c.w, c.h,
                        window, nullptr, instance, nullptr);
    }
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return 0;
}
