// Whether every text of the Windows window is whole within its control at the DPI Windows says:
// each label, button, group box, text box and list item measured with its own font, after the
// load and in each state of the three toggles. The same for the two dialogs, Tune to… and Sweep…,
// each control by its class as Win32 draws it, as they open, in a run and with their longest
// lines. And the bus monitor's, which it draws itself with GDI: each text whole in the client
// area, clear of the other texts and of the traces, before any frame, after the longest word A and
// word B lines and after a fault. Prints one line for each text that is cut, and the tooltips'
// greatest width at start and after the window is told of each DPI (WM_DPICHANGED).
//   winpanel_text_fit     exit status 0 when every text fits, 1 when one is cut
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bus.hpp"
#include "bus_monitor_window.hpp"
#include "description.hpp"
#include "form1_window.hpp"
#include "recording_port.hpp"
#include "sweep_dialog.hpp"
#include "tune_dialog.hpp"
#include "virtual_chip.hpp"
#include "win_text.hpp"

namespace {

using window::Control;
using window::Kind;

SIZE extentOf(HWND control, const std::wstring& text, UINT format, int width) {
    HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT needed{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, format | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return {needed.right, needed.bottom};
}

int cut = 0;
int dpi = 96;
void check(const char* state, std::string_view name, const std::wstring& text, SIZE needed, SIZE room) {
    if (needed.cx > room.cx || needed.cy > room.cy) {
        std::printf("cut at %d DPI %s %s \"%s\": needs %ldx%ld, has %ldx%ld\n", dpi, state, std::string(name).c_str(),
                    winpanel::utf8(text).c_str(), needed.cx, needed.cy, room.cx, room.cy);
        ++cut;
    }
}
void check(const char* state, const window::ControlDescription& description, const std::wstring& text, SIZE needed,
           SIZE room) {
    check(state, description.name, text, needed, room);
}

SIZE clientOf(HWND control) {
    RECT client;
    GetClientRect(control, &client);
    return {client.right, client.bottom};
}

// The room a control's text has, as Win32's controls draw it: a label's whole client area, a
// button's edges (`frame` wide), a text box's margins.
void checkLabel(const char* state, std::string_view name, HWND control, UINT format) {
    const std::wstring text = winpanel::wide(winpanel::windowText(control));
    const SIZE room = clientOf(control);
    check(state, name, text, extentOf(control, text, format, room.cx), room);
}

void checkPushButton(const char* state, std::string_view name, HWND control, UINT format, int frame) {
    const std::wstring text = winpanel::wide(winpanel::windowText(control));
    const SIZE room = clientOf(control);
    check(state, name, text, extentOf(control, text, DT_SINGLELINE | format, 0),
          {room.cx - 2 * frame, room.cy - 2 * frame});
}

void checkTextBox(const char* state, std::string_view name, HWND control) {
    const std::wstring text = winpanel::wide(winpanel::windowText(control));
    const LRESULT margins = SendMessageW(control, EM_GETMARGINS, 0, 0);
    const SIZE room = clientOf(control);
    const SIZE needed = extentOf(control, text.empty() ? L"0" : text, DT_SINGLELINE | DT_NOPREFIX, 0);
    check(state, name, text, needed, {room.cx - LOWORD(margins) - HIWORD(margins), room.cy});
}

void checkControl(const char* state, HWND form, const window::ControlDescription& description) {
    const HWND control = GetDlgItem(form, winpanel::idOf(description.control));
    const SIZE client = clientOf(control);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    switch (description.kind) {
        case Kind::Label:
            checkLabel(state, description.name, control,
                       (description.traits.wraps ? DT_WORDBREAK : DT_SINGLELINE) | DT_NOPREFIX);
            break;
        case Kind::PushButton:  // within the button's raised edge
            checkPushButton(state, description.name, control, DT_NOPREFIX, edge);
            break;
        case Kind::Frame: {  // the caption between the frame's corners
            const std::wstring text = winpanel::wide(winpanel::windowText(control));
            const SIZE caption = extentOf(control, text, DT_SINGLELINE | DT_NOPREFIX, 0);
            check(state, description, text, caption, {client.cx - 4 * edge, client.cy});
            break;
        }
        case Kind::TextBox:
            checkTextBox(state, description.name, control);
            break;
        case Kind::ListBox: {
            const LRESULT count = SendMessageW(control, LB_GETCOUNT, 0, 0);
            const LRESULT itemHeight = SendMessageW(control, LB_GETITEMHEIGHT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                std::wstring item(static_cast<std::size_t>(SendMessageW(control, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
                item.resize(static_cast<std::size_t>(
                    SendMessageW(control, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
                check(state, description, item, extentOf(control, item, DT_SINGLELINE | DT_NOPREFIX, 0),
                      {client.cx - 1, static_cast<LONG>(itemHeight)});  // an item's text starts 1 px in
            }
            break;
        }
        default:
            break;
    }
}

void checkAll(const char* state, HWND form) {
    for (const window::ControlDescription& description : window::kControls) {
        if (description.control != Control::Form1) {
            checkControl(state, form, description);
        }
    }
}

// What the monitor drew, read back from an enhanced metafile of its drawing: each text's box, as
// the font it was drawn in measures it at its place, and each trace's, as far as its pen reaches.
struct Drawing {
    std::map<DWORD, LOGFONTW> fonts;  // by the metafile's object index
    std::map<DWORD, LONG> pens;       // their widths
    LOGFONTW font{};
    LONG pen = 1;
    std::vector<std::pair<std::wstring, RECT>> texts;
    std::vector<RECT> traces;
};

RECT textBox(const LOGFONTW& font, POINT at, const std::wstring& text) {
    HDC screen = GetDC(nullptr);
    const HFONT made = CreateFontIndirectW(&font);
    const HGDIOBJ old = SelectObject(screen, made);
    SIZE extent{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(screen, old);
    DeleteObject(made);
    ReleaseDC(nullptr, screen);
    return {at.x, at.y, at.x + extent.cx, at.y + extent.cy};  // the text's top left at its point
}

void reach(RECT& box, POINT to, LONG pen) {
    box = {std::min(box.left, to.x - pen / 2), std::min(box.top, to.y - pen / 2),
           std::max(box.right, to.x + (pen + 1) / 2), std::max(box.bottom, to.y + (pen + 1) / 2)};
}

int CALLBACK readRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM into) {
    Drawing& drawing = *reinterpret_cast<Drawing*>(into);
    switch (record->iType) {
        case EMR_EXTCREATEFONTINDIRECTW: {
            const auto* made = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
            drawing.fonts[made->ihFont] = made->elfw.elfLogFont;
            break;
        }
        case EMR_CREATEPEN: {
            const auto* made = reinterpret_cast<const EMRCREATEPEN*>(record);
            drawing.pens[made->ihPen] = std::max<LONG>(1, made->lopn.lopnWidth.x);
            break;
        }
        case EMR_SELECTOBJECT: {
            const DWORD object = reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject;
            if (const auto font = drawing.fonts.find(object); font != drawing.fonts.end()) drawing.font = font->second;
            if (const auto pen = drawing.pens.find(object); pen != drawing.pens.end()) drawing.pen = pen->second;
            break;
        }
        case EMR_EXTTEXTOUTW: {
            const auto* drawn = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
            const std::wstring text(reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) +
                                                                    drawn->emrtext.offString),
                                    drawn->emrtext.nChars);
            const POINT at{drawn->emrtext.ptlReference.x, drawn->emrtext.ptlReference.y};
            drawing.texts.emplace_back(text, textBox(drawing.font, at, text));
            break;
        }
        case EMR_MOVETOEX: {
            const POINTL at = reinterpret_cast<const EMRMOVETOEX*>(record)->ptl;
            drawing.traces.push_back({at.x, at.y, at.x, at.y});
            reach(drawing.traces.back(), {at.x, at.y}, drawing.pen);
            break;
        }
        case EMR_LINETO:
            if (!drawing.traces.empty()) {
                const POINTL to = reinterpret_cast<const EMRLINETO*>(record)->ptl;
                reach(drawing.traces.back(), {to.x, to.y}, drawing.pen);
            }
            break;
        default:
            break;
    }
    return 1;
}

bool overlap(const RECT& a, const RECT& b) {
    RECT both;
    return IntersectRect(&both, &a, &b) != 0;
}

bool within(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

void cutInMonitor(const char* state, const std::wstring& text, const RECT& box, const char* why) {
    std::printf("cut at %d DPI in the bus monitor %s \"%s\" at %ld,%ld-%ld,%ld: %s\n", dpi, state,
                winpanel::utf8(text).c_str(), box.left, box.top, box.right, box.bottom, why);
    ++cut;
}

void checkMonitor(const char* state, HWND monitor) {
    HDC screen = GetDC(nullptr);
    const HDC recorder = CreateEnhMetaFileW(screen, nullptr, nullptr, nullptr);
    ReleaseDC(nullptr, screen);
    SendMessageW(monitor, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(recorder), PRF_CLIENT);
    const HENHMETAFILE recorded = CloseEnhMetaFile(recorder);
    Drawing drawing;
    EnumEnhMetaFile(nullptr, recorded, readRecord, &drawing, nullptr);
    DeleteEnhMetaFile(recorded);
    RECT client;
    GetClientRect(monitor, &client);
    if (drawing.texts.empty()) {
        cutInMonitor(state, L"", client, "nothing drawn");
    }
    for (std::size_t i = 0; i < drawing.texts.size(); ++i) {
        const auto& [text, box] = drawing.texts[i];
        if (!within(box, client)) cutInMonitor(state, text, box, "past the client area");
        for (std::size_t j = i + 1; j < drawing.texts.size(); ++j) {
            if (overlap(box, drawing.texts[j].second)) {
                cutInMonitor(state, text, box, ("over \"" + winpanel::utf8(drawing.texts[j].first) + "\"").c_str());
            }
        }
        for (const RECT& trace : drawing.traces) {
            if (overlap(box, trace)) cutInMonitor(state, text, box, "over a trace");
        }
    }
    for (const RECT& trace : drawing.traces) {
        if (!within(trace, client)) cutInMonitor(state, L"(a trace)", trace, "past the client area");
    }
}

std::wstring classOf(HWND window) {
    wchar_t name[32];
    return {name, static_cast<std::size_t>(GetClassNameW(window, name, 32))};
}

// A dialog's control by its class, as Win32 draws its text: a label wrapped at its width (its "&"
// marking a letter unless it says not to), a push button within its edges (a default one's frame
// a pixel more), a radio button beside its mark (the check box's width and half a "0", as Windows'
// own button leaves), a text box within its margins; and the control within the dialog.
void checkDialogControl(const char* state, const std::string& dialogName, HWND dialog, HWND control) {
    const std::string name = dialogName + "'s " + winpanel::utf8(classOf(control)) + " " +
                             std::to_string(GetDlgCtrlID(control));
    RECT place;
    GetWindowRect(control, &place);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&place), 2);
    RECT area;
    GetClientRect(dialog, &area);
    if (!within(place, area)) {
        std::printf("cut at %d DPI %s %s: at %ld,%ld-%ld,%ld, past the dialog's %ldx%ld\n", dpi, state, name.c_str(),
                    place.left, place.top, place.right, place.bottom, area.right, area.bottom);
        ++cut;
    }
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const std::wstring kind = classOf(control);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    if (kind == L"Static") {
        const bool oneLine = (style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP;
        checkLabel(state, name, control, (oneLine ? DT_SINGLELINE : DT_WORDBREAK) | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0));
    } else if (kind == L"Button" && ((style & BS_TYPEMASK) == BS_AUTORADIOBUTTON || (style & BS_TYPEMASK) == BS_RADIOBUTTON)) {
        const std::wstring text = winpanel::wide(winpanel::windowText(control));
        const SIZE room = clientOf(control);
        const LONG mark = GetSystemMetrics(SM_CXMENUCHECK) + extentOf(control, L"0", DT_SINGLELINE, 0).cx / 2;
        check(state, name, text, extentOf(control, text, DT_SINGLELINE, 0), {room.cx - mark, room.cy});
    } else if (kind == L"Button") {
        checkPushButton(state, name, control, 0, edge + ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? 1 : 0));
    } else if (kind == L"Edit") {
        checkTextBox(state, name, control);
    }
}

// Every control of `dialog` but `typedIn`, the box the check typed a long text into: it scrolls.
void checkDialog(const char* state, HWND dialog, HWND typedIn = nullptr) {
    if (dialog == nullptr) {
        std::printf("%s: the dialog is not open\n", state);
        ++cut;
        return;
    }
    const std::string name = winpanel::windowText(dialog);
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child != typedIn) {
            checkDialogControl(state, name, dialog, child);
        }
    }
}

void click(HWND dialog, int id) {
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void type(HWND dialog, int id, const std::wstring& text) {
    SetDlgItemTextW(dialog, id, text.c_str());
}

// A frequency of 8 characters, then 1s past the 40 a message repeats, up to the 32767 characters a
// box takes: on the 1.25 kHz reference's grid, the longest rule there is; and 9s, the longest of the
// rule of the range.
const std::wstring kOffTheGrid = L"163.3625" + std::wstring(32767 - 8, L'1');
const std::wstring kLongNumber(32767, L'9');

// The Sweep dialog as it opens, in a run, stopped, with the longest line of a run, and refusing
// its longest texts. The chip is on the 1 kHz reference first (the first boxes' band), then sent the
// 1.25 kHz one: the longest grid there is.
void checkSweep(HWND window) {
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(winpanel::commandId(window::Command::Sweep), 0), 0);
    const HWND dialog = FindWindowW(winpanel::kSweepClassName, nullptr);
    checkDialog("as the Sweep dialog opens", dialog);
    if (dialog == nullptr) {
        return;
    }
    click(dialog, winpanel::kCmdStart);
    checkDialog("in a sweep", dialog);
    click(dialog, winpanel::kCmdStop);
    checkDialog("after a sweep's Stop", dialog);
    // What the line holds as the dialog opens: the longest line of a run, the port failing on the
    // 1.25 kHz grid after the last but one of a whole range a million times over.
    type(dialog, winpanel::kLblSweep, L"Stopped by the port's failure after step 5700999999 of 5701000000 (163.3625 MHz, ratio 13069)");
    checkDialog("with the longest line of a run", dialog);
    SendMessageW(GetDlgItem(window, winpanel::idOf(Control::cmdSend)), BM_CLICK, 0, 0);
    type(dialog, winpanel::kFirstBox, kOffTheGrid);
    click(dialog, winpanel::kCmdStart);
    checkDialog("refusing the longest start", dialog, GetDlgItem(dialog, winpanel::kFirstBox));
    const wchar_t* const boxes[] = {L"100", L"108", L"0.1", kLongNumber.c_str(), L"1"};
    for (int i = 0; i < 5; ++i) {
        type(dialog, winpanel::kFirstBox + i, boxes[i]);
    }
    click(dialog, winpanel::kCmdStart);
    checkDialog("refusing the longest dwell", dialog, GetDlgItem(dialog, winpanel::kFirstBox + 3));
    click(dialog, winpanel::kCmdClose);
}

// Tune to… is modal: checked from a timer its message loop runs, then cancelled.
bool tuneChecked = false;
void CALLBACK checkTuneTo(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    tuneChecked = true;
    const HWND dialog = FindWindowW(winpanel::kTuneClassName, nullptr);
    checkDialog("as Tune to opens", dialog);
    if (dialog == nullptr) {
        return;
    }
    const HWND box = GetDlgItem(dialog, winpanel::kTxtTune);
    for (const std::wstring* typed : {&kOffTheGrid, &kLongNumber}) {
        type(dialog, winpanel::kTxtTune, *typed);
        click(dialog, IDOK);
        checkDialog(typed == &kOffTheGrid ? "refusing the longest frequency off the grid" : "refusing the longest number",
                    dialog, box);
    }
    click(dialog, IDCANCEL);
}

void checkTune(HWND window) {
    const UINT_PTR timer = SetTimer(nullptr, 0, 0, checkTuneTo);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(winpanel::commandId(window::Command::Tune), 0), 0);
    if (!tuneChecked) {
        KillTimer(nullptr, timer);
        std::printf("Tune to did not open as a modal dialog\n");
        ++cut;
    }
}

// The tooltip control the window makes as the mouse first comes over it: its greatest width as
// made, then after the window is told of each DPI, as a move to another monitor tells it.
HWND toolTipOf(HWND window) {
    for (HWND w = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); w != nullptr;
         w = FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr)) {
        if (GetWindow(w, GW_OWNER) == window) {
            return w;
        }
    }
    return nullptr;
}

void printToolTipWidths(HWND window) {
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    const HWND tip = toolTipOf(window);
    if (tip == nullptr) {
        std::printf("tooltips: none made\n");
        return;
    }
    std::printf("tooltips at most %ld px wide at start", static_cast<long>(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0)));
    for (const int changed : {96, 120, 144}) {
        RECT place;
        GetWindowRect(window, &place);
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(changed, changed), reinterpret_cast<LPARAM>(&place));
        std::printf(", %ld at %d DPI", static_cast<long>(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0)), changed);
    }
    std::printf("\n");
}

}  // namespace

int main() {
    HDC screen = GetDC(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    saa1057::RecordingPort port;
    winpanel::Form1Window form(GetModuleHandleW(nullptr), port, "LPT1 through inpoutx64.dll");
    form.load();
    form.show(SW_SHOWNORMAL);
    const HWND window = form.handle();
    checkAll("at start", window);
    for (const Control toggle : {Control::cmdREFH, Control::cmdSLA, Control::cmdBRM}) {
        SendMessageW(GetDlgItem(window, winpanel::idOf(toggle)), BM_CLICK, 0, 0);
        const std::string state = "after " + std::string(window::describe(toggle).name);
        checkAll(state.c_str(), window);
    }
    checkSweep(window);
    checkTune(window);

    saa1057::VirtualChip chip;
    winpanel::BusMonitorWindow monitor(GetModuleHandleW(nullptr), chip);
    const HWND monitorWindow = FindWindowW(L"SAA1057BusMonitor", nullptr);
    checkMonitor("before any frame", monitorWindow);
    saa1057::Bus bus(chip);
    bus.Send("0011001100001110");  // 130.7 MHz, with its note on the rated input
    bus.Send("1110000100000001");  // word B with each setting's longest text
    checkMonitor("after the longest word A and word B", monitorWindow);
    bus.Send("1000000000000000");  // a kind bit wrong: the longest fault
    checkMonitor("after a fault", monitorWindow);
    printToolTipWidths(window);
    std::printf("%d DPI: %s\n", dpi, cut == 0 ? "every text fits" : "texts cut");
    return cut == 0 ? 0 : 1;
}
