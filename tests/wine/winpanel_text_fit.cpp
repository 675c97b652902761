// Whether every text of the Windows window is whole within its control at the DPI Windows says:
// each label, button, group box, text box and list item measured with its own font, after the
// load and in each state of the three toggles. And the bus monitor's, which it draws itself with
// GDI: each text whole in the client area, clear of the other texts and of the traces, before any
// frame, after the longest word A and word B lines and after a fault. Prints one line for each
// text that is cut.
//   winpanel_text_fit     exit status 0 when every text fits, 1 when one is cut
#include <windows.h>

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
void check(const char* state, const window::ControlDescription& description, const std::wstring& text, SIZE needed,
           SIZE room) {
    if (needed.cx > room.cx || needed.cy > room.cy) {
        std::printf("cut at %d DPI %s %s \"%s\": needs %ldx%ld, has %ldx%ld\n", dpi, state,
                    std::string(description.name).c_str(),
                    winpanel::utf8(text).c_str(), needed.cx, needed.cy, room.cx, room.cy);
        ++cut;
    }
}

// The room a control's text has, as Win32's controls draw it: a button's edges, a group box's
// caption between its corners, a text box's margins.
void checkControl(const char* state, HWND form, const window::ControlDescription& description) {
    const HWND control = GetDlgItem(form, winpanel::idOf(description.control));
    RECT client;
    GetClientRect(control, &client);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    const std::wstring text = winpanel::wide(winpanel::windowText(control));
    switch (description.kind) {
        case Kind::Label: {
            const UINT lines = description.traits.wraps ? DT_WORDBREAK : DT_SINGLELINE;
            check(state, description, text, extentOf(control, text, lines | DT_NOPREFIX, client.right),
                  {client.right, client.bottom});
            break;
        }
        case Kind::PushButton:  // within the button's raised edge
            check(state, description, text, extentOf(control, text, DT_SINGLELINE | DT_NOPREFIX, 0),
                  {client.right - 2 * edge, client.bottom - 2 * edge});
            break;
        case Kind::Frame: {
            const SIZE caption = extentOf(control, text, DT_SINGLELINE | DT_NOPREFIX, 0);
            check(state, description, text, caption, {client.right - 4 * edge, client.bottom});
            break;
        }
        case Kind::TextBox: {
            const LRESULT margins = SendMessageW(control, EM_GETMARGINS, 0, 0);
            RECT format;
            SendMessageW(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
            const SIZE needed = extentOf(control, text.empty() ? L"0" : text, DT_SINGLELINE | DT_NOPREFIX, 0);
            check(state, description, text, needed,
                  {client.right - LOWORD(margins) - HIWORD(margins), client.bottom});
            break;
        }
        case Kind::ListBox: {
            const LRESULT count = SendMessageW(control, LB_GETCOUNT, 0, 0);
            const LRESULT itemHeight = SendMessageW(control, LB_GETITEMHEIGHT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                std::wstring item(static_cast<std::size_t>(SendMessageW(control, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
                item.resize(static_cast<std::size_t>(
                    SendMessageW(control, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
                check(state, description, item, extentOf(control, item, DT_SINGLELINE | DT_NOPREFIX, 0),
                      {client.right - 1, static_cast<LONG>(itemHeight)});  // an item's text starts 1 px in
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
    std::printf("%d DPI: %s\n", dpi, cut == 0 ? "every text fits" : "texts cut");
    return cut == 0 ? 0 : 1;
}
