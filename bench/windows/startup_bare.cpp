// The yardstick for the Windows window's start-up: a bare Win32 program with the same controls
// at the same places (96-DPI pixels), in the same fonts, the lists filled, and the port library
// loaded with its two idle writes, as a program of its kind would; built without our tables,
// link or port code.
#include <windows.h>

#include <commctrl.h>

#include <iterator>

namespace {

// The faces the window names, at 96 DPI.
struct Face {
    const wchar_t* name;
    int height;  // pixels
    bool bold, fixed;
    BYTE charset;
};
constexpr Face kFaces[] = {
    {L"MS Sans Serif", 11, false, false, DEFAULT_CHARSET}, {L"System", 13, true, false, DEFAULT_CHARSET},
    {L"Terminal", 18, true, true, OEM_CHARSET},            {L"MS Sans Serif", 24, false, false, DEFAULT_CHARSET},
};
enum FaceOf { kSans, kSystem, kTerminal, kLarge };

constexpr const wchar_t* kCurrents[] = {L"0.023", L"0.07", L"0.23", L"0.7", L"2.3", nullptr};
constexpr const wchar_t* kPhases[] = {L"Automatic off", L"On", L"Off", nullptr};
constexpr const wchar_t* kTests[] = {L"1", L"Reference frequency", L"Output  programmable counter",
                                     L"Output in-lock counter", nullptr};

struct Bare {
    const wchar_t* className;
    DWORD style;
    DWORD extendedStyle;
    int x, y, w, h;
    const wchar_t* text;
    FaceOf face = kSans;
    const wchar_t* const* items = nullptr;
};

constexpr DWORD kBox = ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;
const Bare kControls[] = {
    {L"EDIT", kBox, WS_EX_CLIENTEDGE, 44, 292, 145, 25, L"1100000100000000", kSystem},
    {L"EDIT", kBox, WS_EX_CLIENTEDGE, 68, 28, 73, 25, L"108", kTerminal},
    {L"EDIT", kBox, WS_EX_CLIENTEDGE, 36, 80, 141, 25, L"0010101000110000", kSystem},
    {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, 44, 144, 61, 17, L"REFH"},
    {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, 44, 192, 61, 17, L"SLA"},
    {L"LISTBOX", kList, WS_EX_CLIENTEDGE, 44, 216, 89, 17, nullptr, kSans, kPhases},
    {L"LISTBOX", kList, WS_EX_CLIENTEDGE, 44, 168, 61, 17, nullptr, kSans, kCurrents},
    {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, 44, 240, 61, 17, L"BRM"},
    {L"LISTBOX", kList, WS_EX_CLIENTEDGE, 44, 264, 165, 17, nullptr, kSans, kTests},
    {L"EDIT", kBox | ES_RIGHT, WS_EX_CLIENTEDGE, 200, 80, 49, 25, L"10800", kSystem},
    {L"SCROLLBAR", SBS_HORZ | WS_TABSTOP, 0, 44, 60, 141, 13, nullptr},
    {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, 204, 292, 93, 21, L"Send Word 'B'"},
    {L"SCROLLBAR", SBS_VERT | WS_TABSTOP, 0, 280, 40, 13, 77, nullptr},
    {L"STATIC", SS_LEFT, 0, 300, 64, 29, 29, L"Buss  speed"},
    {L"STATIC", SS_LEFTNOWORDWRAP, 0, 28, 336, 141, 17, L"LPT1 through inpoutx64.dll"},
    {L"STATIC", SS_LEFTNOWORDWRAP, 0, 152, 28, 57, 29, L"MHz", kLarge},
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
    HFONT fonts[std::size(kFaces)];
    for (std::size_t i = 0; i < std::size(kFaces); ++i) {
        const Face& f = kFaces[i];
        fonts[i] = CreateFontW(-f.height, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, f.charset,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               f.fixed ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS, f.name);
    }
    for (const Bare& c : kControls) {
        const HWND made = CreateWindowExW(c.extendedStyle, c.className, c.text, WS_CHILD | WS_VISIBLE | c.style, c.x,
                                          c.y, c.w, c.h, window, nullptr, instance, nullptr);
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(fonts[c.face]), FALSE);
        for (const wchar_t* const* item = c.items; item != nullptr && *item != nullptr; ++item) {
            SendMessageW(made, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(*item));
        }
    }
    // The port library from the program's folder, and the bus idled: the window's load does so.
    using Out32 = void(__stdcall*)(short, short);
    const HMODULE library = LoadLibraryExW(L"inpoutx64.dll", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    if (const auto out32 = library ? reinterpret_cast<Out32>(reinterpret_cast<void*>(GetProcAddress(library, "Out32")))
                                   : nullptr) {
        out32(890, 1);
        out32(888, 0);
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
