#include "bus_monitor_window.hpp"

#include <array>
#include <utility>

#include "dpi.hpp"
#include "win_text.hpp"
#include "window_class.hpp"

namespace winpanel {
namespace {

constexpr const wchar_t* kClassName = L"SAA1057BusMonitor";
constexpr const wchar_t* kTitle = L"SAA1057 bus monitor";
constexpr SIZE kClient{640, 300};  // 96-DPI pixels
constexpr int kMargin = 10;
constexpr int kLineHeight = 18;
constexpr int kTraceHeight = 22;
constexpr int kTraceGap = 12;
constexpr int kNameWidth = 60;

struct Trace {
    const wchar_t* name;
    bool saa1057::Lines::*line;
    COLORREF colour;
};

constexpr std::array kTraces{
    Trace{L"clock", &saa1057::Lines::clock, RGB(0, 96, 192)},
    Trace{L"data", &saa1057::Lines::data, RGB(0, 128, 0)},
    Trace{L"enable", &saa1057::Lines::enable, RGB(160, 64, 0)},
};

void drawText(HDC dc, int x, int y, const std::string& text) {
    const std::wstring shown = wide(text);
    TextOutW(dc, x, y, shown.c_str(), static_cast<int>(shown.size()));
}

int widthOf(HDC dc, const std::wstring& text) {
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

// A frame line after its heading, its fields flowing into lines as wide as `right` allows, each
// field whole (word B's is wider than the window); the next lines indented under the first
// field. Returns the number of lines drawn.
int drawFields(HDC dc, int x, int y, int right, int lineHeight, const std::string& heading, const std::string& line) {
    const std::wstring lead = wide(heading);
    const int indent = x + widthOf(dc, lead);
    const int space = widthOf(dc, L" ");
    TextOutW(dc, x, y, lead.c_str(), static_cast<int>(lead.size()));
    int at = indent;
    int lines = 1;
    for (const std::string& field : saa1057::fieldsOf(line)) {
        const std::wstring shown = wide(field);
        const int width = widthOf(dc, shown);
        if (at > indent && at + width > right) {
            at = indent;
            y += lineHeight;
            ++lines;
        }
        TextOutW(dc, at, y, shown.c_str(), static_cast<int>(shown.size()));
        at += width + space;
    }
    return lines;
}

}  // namespace

BusMonitorWindow::BusMonitorWindow(HINSTANCE instance, saa1057::VirtualChip& chip) {
    registerWindowClass(instance, kClassName, &BusMonitorWindow::procedure, COLOR_WINDOW);
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME;
    window_ = CreateWindowExW(0, kClassName, kTitle, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, nullptr, nullptr, instance, this);
    const int dpi = dpiOf(window_);
    const SIZE outer = outerSizeFor({MulDiv(kClient.cx, dpi, kDesignDpi), MulDiv(kClient.cy, dpi, kDesignDpi)}, style, 0, dpi);
    SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    chip.addListener([this](const saa1057::FrameReport& frame) { heard(frame); });
}

BusMonitorWindow::~BusMonitorWindow() {
    if (const HWND shown = std::exchange(window_, nullptr); shown != nullptr) {
        DestroyWindow(shown);
    }
}

void BusMonitorWindow::showBeside(HWND panel) {
    RECT own;
    GetWindowRect(window_, &own);
    const POINT at = besideOwner(panel, {own.right - own.left, own.bottom - own.top});
    SetWindowPos(window_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
}

void BusMonitorWindow::heard(const saa1057::FrameReport& frame) {
    lastLine_ = saa1057::frameLine(frame);
    if (frame.received) {
        (frame.received->isWordA() ? heldA_ : heldB_) = lastLine_;
    }
    last_ = frame;
    if (window_ != nullptr) {
        InvalidateRect(window_, nullptr, TRUE);
    }
}

void BusMonitorWindow::paint(HDC dc, int dpi) const {
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, kDesignDpi); };
    const HFONT font = guiFontAt(dpi);
    const HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    int y = scaled(kMargin);
    const int x = scaled(kMargin);
    RECT client;
    GetClientRect(window_, &client);
    const int right = client.right - x;
    const int lineHeight = scaled(kLineHeight);
    drawText(dc, x, y, "The chip holds:");
    y += lineHeight;
    y += lineHeight * drawFields(dc, x, y, right, lineHeight, "  ", heldA_.empty() ? "no word A yet" : heldA_);
    y += lineHeight * drawFields(dc, x, y, right, lineHeight, "  ", heldB_.empty() ? "no word B yet" : heldB_);
    y += lineHeight / 2;
    y += lineHeight * drawFields(dc, x, y, right, lineHeight, "Last frame: ", lastLine_.empty() ? "none yet" : lastLine_);
    y += scaled(kTraceGap);
    const int left = x + scaled(kNameWidth);
    const int width = client.right - left - x;
    for (const Trace& trace : kTraces) {
        TextOutW(dc, x, y + scaled(kTraceHeight) / 2 - scaled(7), trace.name, static_cast<int>(wcslen(trace.name)));
        if (last_ && last_->trace.size() > 1 && width > 0) {
            const HPEN pen = CreatePen(PS_SOLID, std::max(1, scaled(2)), trace.colour);
            const HGDIOBJ oldPen = SelectObject(dc, pen);
            const std::size_t steps = last_->trace.size();
            const auto levelY = [&](bool high) { return high ? y : y + scaled(kTraceHeight); };
            MoveToEx(dc, left, levelY(last_->trace.front().*trace.line), nullptr);
            for (std::size_t i = 1; i < steps; ++i) {
                const int at = left + static_cast<int>(static_cast<long long>(width) * static_cast<long long>(i) /
                                                       static_cast<long long>(steps));
                const bool before = last_->trace[i - 1].*trace.line;
                const bool after = last_->trace[i].*trace.line;
                LineTo(dc, at, levelY(before));
                LineTo(dc, at, levelY(after));
            }
            LineTo(dc, left + width, levelY(last_->trace.back().*trace.line));
            SelectObject(dc, oldPen);
            DeleteObject(pen);
        }
        y += scaled(kTraceHeight + kTraceGap);
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

LRESULT CALLBACK BusMonitorWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW*>(l)->lpCreateParams));
    }
    const auto* self = reinterpret_cast<const BusMonitorWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(window, &paint);
            if (self != nullptr && self->window_ != nullptr) {
                self->paint(dc, dpiOf(window));
            }
            EndPaint(window, &paint);
            return 0;
        }
        case WM_PRINTCLIENT:  // the same drawing into the asker's DC (PrintWindow, a recording)
            if (self != nullptr && self->window_ != nullptr) {
                self->paint(reinterpret_cast<HDC>(w), dpiOf(window));
            }
            return 0;
        case WM_CLOSE:  // closing the monitor hides it; the program ends with the panel
            ShowWindow(window, SW_HIDE);
            return 0;
        case WM_SIZE:
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        default:
            return DefWindowProcW(window, message, w, l);
    }
}

}  // namespace winpanel
