// Reads the Windows panel from outside, as a second program in the same Wine prefix: each
// control by its id, with what Win32 tells any program about it. Prints one line a control, so
// that a test compares them with literal values.
//   panel_probe controls            the main window and every control in it
//   panel_probe sweep               the Sweep dialog and every control in it
//   panel_probe wait MILLISECONDS   until the main window is shown (status 1 if never)
//   panel_probe box [ok]            the message box's title and text; with ok, presses its OK
//   panel_probe windows             how many main windows and message boxes there are
//   panel_probe monitor             the bus monitor of --simulate, and where it is
//   panel_probe beside CLASS        whether the shown window of that class covers the main window
//   panel_probe tooltip             the tooltip shown now, its text and width
//   panel_probe shot FILE.png       a picture of the main window as on the screen, frame and all
//   panel_probe dialogs TITLE       each shown dialog of that caption (an installer's window, a
//                                   message box) and every control in it
//   panel_probe tops                each shown top-level window: its class and caption
#include <windows.h>

#include <commctrl.h>
#include <gdiplus.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const wchar_t* kMainClass = L"SAA1057Form1";

std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::string textOf(HWND window) {
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return utf8(text);
}

std::string classOf(HWND window) {
    wchar_t name[64];
    const int length = GetClassNameW(window, name, 64);
    return utf8(std::wstring(name, static_cast<std::size_t>(length)));
}

// Newlines and tabs written out, so that one control stays one line.
std::string oneLine(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    }
    return out;
}

struct Probe {
    HWND main;
    HWND focus;
    const LOGFONTW* face = nullptr;  // where set, whether each static text fits, drawn in it
};

// Whether a static control's text, wrapped at its width in `face`, is no taller than it. (A
// font is a handle of the program that made it: another's WM_GETFONT is of no use here.)
bool wholeIn(HWND control, const LOGFONTW& face) {
    std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    shown.resize(static_cast<std::size_t>(GetWindowTextW(control, shown.data(), static_cast<int>(shown.size()))));
    RECT room;
    GetClientRect(control, &room);
    RECT needed{0, 0, room.right, 0};
    HDC dc = GetDC(control);
    const HFONT font = CreateFontIndirectW(&face);
    const HGDIOBJ old = SelectObject(dc, font);
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(control, dc);
    return needed.bottom <= room.bottom && needed.right <= room.right;
}

BOOL CALLBACK printControl(HWND control, LPARAM context) {
    const Probe& probe = *reinterpret_cast<const Probe*>(context);
    RECT rect;
    GetWindowRect(control, &rect);
    POINT screen{rect.left, rect.top};
    MapWindowPoints(HWND_DESKTOP, probe.main, reinterpret_cast<POINT*>(&rect), 2);
    const std::string kind = classOf(control);
    std::printf("id=%d class=%s x=%ld y=%ld w=%ld h=%ld screen=%ld,%ld", GetDlgCtrlID(control), kind.c_str(),
                rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, screen.x, screen.y);
    std::printf(" visible=%d enabled=%d", IsWindowVisible(control) ? 1 : 0, IsWindowEnabled(control) ? 1 : 0);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    std::printf(" tabstop=%d", (style & WS_TABSTOP) != 0 ? 1 : 0);
    if (kind == "ScrollBar") {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(control, SB_CTL, &info);
        std::printf(" pos=%d min=%d max=%d page=%u", info.nPos, info.nMin, info.nMax, info.nPage);
        // Where to click and drag: the system's length of the arrows and the thumb.
        const bool across = (style & SBS_VERT) == 0;
        std::printf(" arrow=%d thumb=%d", GetSystemMetrics(across ? SM_CXHSCROLL : SM_CYVSCROLL),
                    GetSystemMetrics(across ? SM_CXHTHUMB : SM_CYVTHUMB));
    } else if (kind == "ListBox") {
        const LRESULT selected = SendMessageW(control, LB_GETCURSEL, 0, 0);
        const LRESULT top = SendMessageW(control, LB_GETTOPINDEX, 0, 0);
        std::printf(" selected=%ld top=%ld count=%ld", static_cast<long>(selected), static_cast<long>(top),
                    static_cast<long>(SendMessageW(control, LB_GETCOUNT, 0, 0)));
    } else if (kind == "Button" && (style & BS_TYPEMASK) != BS_GROUPBOX) {
        std::printf(" checked=%ld", static_cast<long>(SendMessageW(control, BM_GETCHECK, 0, 0)));
    }
    if (probe.face != nullptr && kind == "Static" && GetWindowTextLengthW(control) > 0) {
        std::printf(" whole=%d", wholeIn(control, *probe.face) ? 1 : 0);
    }
    std::printf(" focus=%d text=\"%s\"\n", control == probe.focus ? 1 : 0, oneLine(textOf(control)).c_str());
    return TRUE;
}

// The face a dialog's texts are drawn in: a message box's (its text has the id 0xFFFF) is the
// system's message font; an installer's pages are in MS Shell Dlg, 8 points, as NSIS's name it.
LOGFONTW faceOf(HWND dialog) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    if (GetDlgItem(dialog, 0xFFFF) != nullptr) {
        return metrics.lfMessageFont;
    }
    HDC screen = GetDC(nullptr);
    LOGFONTW face{};
    face.lfHeight = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    face.lfCharSet = DEFAULT_CHARSET;
    wcscpy(face.lfFaceName, L"MS Shell Dlg");
    ReleaseDC(nullptr, screen);
    return face;
}

// Each shown dialog whose caption is `title`, with its controls, the ones inside a child dialog
// (an installer's page) too.
int dialogs(const std::string& title) {
    int found = 0;
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w != nullptr;
         w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
        if (IsWindowVisible(w) && textOf(w) == title) {
            GUITHREADINFO thread{};
            thread.cbSize = sizeof thread;
            GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &thread);
            std::printf("dialog caption=\"%s\"\n", title.c_str());
            const LOGFONTW face = faceOf(w);
            Probe probe{w, thread.hwndFocus, &face};
            EnumChildWindows(w, printControl, reinterpret_cast<LPARAM>(&probe));
            ++found;
        }
    }
    if (found == 0) {
        std::printf("no dialog \"%s\"\n", title.c_str());
    }
    return found == 0 ? 1 : 0;
}

BOOL CALLBACK printTop(HWND window, LPARAM) {
    if (IsWindowVisible(window)) {
        std::printf("class=%s caption=\"%s\"\n", classOf(window).c_str(), oneLine(textOf(window)).c_str());
    }
    return TRUE;
}

int tops() {
    EnumWindows(printTop, 0);
    return 0;
}

HWND messageBox() {
    return FindWindowW(L"#32770", nullptr);
}

// A top window of the panel, `what` by name, and its controls.
int controls(const wchar_t* className, const char* what) {
    const HWND main = FindWindowW(className, nullptr);
    if (main == nullptr) {
        std::printf("no %s window\n", what);
        return 1;
    }
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &thread);
    RECT client;
    GetClientRect(main, &client);
    std::printf("%s caption=\"%s\" client=%ldx%ld visible=%d\n", what, textOf(main).c_str(), client.right,
                client.bottom, IsWindowVisible(main) ? 1 : 0);
    Probe probe{main, thread.hwndFocus};
    EnumChildWindows(main, printControl, reinterpret_cast<LPARAM>(&probe));
    return 0;
}

int waitForMain(int milliseconds) {
    for (int waited = 0; waited <= milliseconds; waited += 50) {
        const HWND main = FindWindowW(kMainClass, nullptr);
        if (main != nullptr && IsWindowVisible(main)) {
            std::printf("shown\n");
            return 0;
        }
        Sleep(50);
    }
    std::printf("not shown\n");
    return 1;
}

int box(bool pressOk) {
    const HWND found = messageBox();
    if (found == nullptr) {
        std::printf("no message box\n");
        return 1;
    }
    std::printf("title=\"%s\"\ntext=\"%s\"\n", textOf(found).c_str(),
                oneLine(textOf(GetDlgItem(found, 0xFFFF))).c_str());
    if (pressOk) {
        SendMessageW(found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(found, IDOK)));
    }
    return 0;
}

int shownOf(const wchar_t* windowClass) {
    int shown = 0;
    for (HWND w = FindWindowExW(nullptr, nullptr, windowClass, nullptr); w != nullptr;
         w = FindWindowExW(nullptr, w, windowClass, nullptr)) {
        shown += IsWindowVisible(w) ? 1 : 0;
    }
    return shown;
}

int windows() {
    std::printf("main windows=%d message boxes=%d\n", shownOf(kMainClass), shownOf(L"#32770"));
    return 0;
}

// Whether the shown window of `windowClass` covers any of the main window.
int beside(const std::wstring& windowClass) {
    const HWND found = FindWindowW(windowClass.c_str(), nullptr);
    const HWND main = FindWindowW(kMainClass, nullptr);
    if (found == nullptr || main == nullptr || !IsWindowVisible(found)) {
        std::printf("no such window shown\n");
        return 1;
    }
    RECT own;
    RECT panel;
    RECT both;
    GetWindowRect(found, &own);
    GetWindowRect(main, &panel);
    std::printf("%s covers the window=%d\n", utf8(windowClass).c_str(), IntersectRect(&both, &own, &panel) ? 1 : 0);
    return 0;
}

// The tooltip shown now: its text, and whether it is within the main window's width.
int toolTip() {
    const HWND main = FindWindowW(kMainClass, nullptr);
    for (HWND w = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); w != nullptr;
         w = FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr)) {
        if (IsWindowVisible(w) && main != nullptr) {
            RECT tip;
            RECT panel;
            GetWindowRect(w, &tip);
            GetWindowRect(main, &panel);
            std::printf("tooltip text=\"%s\" within the window's width=%d\n", oneLine(textOf(w)).c_str(),
                        tip.right - tip.left <= panel.right - panel.left ? 1 : 0);
            return 0;
        }
    }
    std::printf("no tooltip\n");
    return 1;
}

// The bus monitor of --simulate: shown, to the right of the main window.
int monitor() {
    const HWND found = FindWindowW(L"SAA1057BusMonitor", nullptr);
    const HWND main = FindWindowW(kMainClass, nullptr);
    if (found == nullptr || main == nullptr) {
        std::printf("no bus monitor\n");
        return 1;
    }
    RECT own;
    RECT panel;
    GetWindowRect(found, &own);
    GetWindowRect(main, &panel);
    std::printf("bus monitor title=\"%s\" visible=%d right of the panel=%d same top=%d\n", textOf(found).c_str(),
                IsWindowVisible(found) ? 1 : 0, own.left >= panel.right ? 1 : 0, own.top == panel.top ? 1 : 0);
    return 0;
}

// The window's pixels from the screen, saved by GDI+ as PNG.
int shot(const char* file) {
    const HWND main = FindWindowW(kMainClass, nullptr);
    if (main == nullptr) {
        std::printf("no main window\n");
        return 1;
    }
    RECT rect;
    GetWindowRect(main, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, old);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    Gdiplus::GpBitmap* image = nullptr;
    Gdiplus::DllExports::GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &image);
    const CLSID png{0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    std::wstring path(file, file + std::strlen(file));
    const Gdiplus::GpStatus saved = Gdiplus::DllExports::GdipSaveImageToFile(image, path.c_str(), &png, nullptr);
    Gdiplus::DllExports::GdipDisposeImage(image);
    Gdiplus::GdiplusShutdown(token);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    std::printf(saved == Gdiplus::Ok ? "saved %dx%d\n" : "not saved\n", width, height);
    return saved == Gdiplus::Ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "controls") {
        return controls(kMainClass, "main");
    }
    if (command == "sweep") {
        return controls(L"SAA1057Sweep", "sweep");
    }
    if (command == "tune") {
        return controls(L"SAA1057TuneTo", "tune");
    }
    if (command == "wait" && argc > 2) {
        return waitForMain(std::atoi(argv[2]));
    }
    if (command == "box") {
        return box(argc > 2 && std::strcmp(argv[2], "ok") == 0);
    }
    if (command == "windows") {
        return windows();
    }
    if (command == "monitor") {
        return monitor();
    }
    if (command == "beside" && argc > 2) {
        const std::string name = argv[2];
        return beside(std::wstring(name.begin(), name.end()));
    }
    if (command == "tooltip") {
        return toolTip();
    }
    if (command == "dialogs" && argc > 2) {
        return dialogs(argv[2]);
    }
    if (command == "tops") {
        return tops();
    }
    if (command == "shot" && argc > 2) {
        return shot(argv[2]);
    }
    std::fprintf(stderr, "usage: panel_probe controls | sweep | tune | wait MILLISECONDS | box [ok] | windows | monitor | tooltip | shot FILE.png | dialogs TITLE | tops\n");
    return 2;
}
