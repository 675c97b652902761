#include "form1_window.hpp"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "about_box.hpp"
#include "dpi.hpp"
#include "keys.hpp"
#include "spoken.hpp"
#include "tune_dialog.hpp"
#include "win_text.hpp"
#include "window_class.hpp"

namespace winpanel {
namespace {

using window::Control;
using window::ControlDescription;
using window::Kind;

constexpr const wchar_t* kClassName = L"SAA1057Form1";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kExtendedStyle = WS_EX_CONTROLPARENT;
constexpr UINT kShowDialog = WM_APP + 1;  // the failure's dialog, once the input event is over
constexpr UINT_PTR kSweepTimer = 1;       // the next frame of a sweep
static_assert(window::kWheelNotch == WHEEL_DELTA);

// The commands this window offers on their keys (the bus monitor here opens with the window).
constexpr std::array kWindowCommands{window::Command::Tune, window::Command::Sweep};

// A menu item's caption and, after a tab, its key.
std::wstring menuText(window::Command command) {
    return wide(std::string(window::commandKey(command).caption) + "\t" + window::keyText(command));
}

struct KindClass {
    Kind kind;
    const wchar_t* className;
    DWORD style;
    DWORD extendedStyle;
};

// How each kind of control is made with Win32's own classes.
constexpr std::array kKindClasses{
    KindClass{Kind::Frame, L"BUTTON", BS_GROUPBOX | WS_CLIPSIBLINGS, WS_EX_TRANSPARENT},
    KindClass{Kind::Label, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0},
    KindClass{Kind::TextBox, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE},
    KindClass{Kind::HorizontalScrollBar, L"SCROLLBAR", SBS_HORZ | WS_TABSTOP, 0},
    KindClass{Kind::VerticalScrollBar, L"SCROLLBAR", SBS_VERT | WS_TABSTOP, 0},
    KindClass{Kind::PushButton, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0},
    KindClass{Kind::ListBox, L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
              WS_EX_CLIENTEDGE},
};

const KindClass& classOf(Kind kind) {
    return *std::find_if(kKindClasses.begin(), kKindClasses.end(), [kind](const KindClass& k) { return k.kind == kind; });
}

COLORREF colourOf(window::Rgb rgb) {
    return RGB(rgb.red, rgb.green, rgb.blue);
}

// The control's place on the window's client area, in twips: a frame's controls sit in it.
RECT placeOnWindow(const ControlDescription& description) {
    const window::Place& place = description.place;
    int left = place.left;
    int top = place.top;
    if (description.container != Control::Form1) {
        const window::Place& frame = window::describe(description.container).place;
        left += frame.left;
        top += frame.top;
    }
    return {left, top, left + place.width, top + place.height};
}

// The faces the window names that Windows has only as bitmaps, each with the scalable face of
// its metrics, drawn at any DPI but 96: there the bitmaps are stretched by whole steps, left
// small, or drawn wider than the controls grew (the 120 DPI set's "Buss  speed").
struct ScalableFace {
    std::string_view bitmap;
    std::wstring_view scalable;
};
constexpr ScalableFace kScalableFaces[] = {
    {"MS Sans Serif", L"Microsoft Sans Serif"},
    {"System", L"Microsoft Sans Serif"},
    {"Terminal", L"Lucida Console"},
};

HFONT fontNamed(const window::Font& font, int height, std::wstring_view face) {
    const bool terminal = face == L"Terminal";  // an OEM-character-set face
    return CreateFontW(-height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       terminal ? OEM_CHARSET : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY,
                       static_cast<DWORD>(font.fixedPitch ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS),
                       std::wstring(face).c_str());
}

bool isBitmap(HFONT font) {
    HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) == 0;
}

// Whether `text` is whole on one line of the control, in its font.
bool fitsOneLine(HWND control, const std::wstring& text) {
    RECT client;
    GetClientRect(control, &client);
    return drawnSize(control, text).cx <= client.right;
}

HFONT fontAt(const window::Font& font, int dpi) {
    const int height = static_cast<int>(std::lround(font.points * dpi / 72.0));
    const HFONT named = fontNamed(font, height, wide(std::string(font.family)));
    const auto twin = std::find_if(std::begin(kScalableFaces), std::end(kScalableFaces),
                                   [&font](const ScalableFace& face) { return face.bitmap == font.family; });
    if (twin == std::end(kScalableFaces) || dpi == kDesignDpi || !isBitmap(named)) {
        return named;
    }
    DeleteObject(named);
    return fontNamed(font, height, twin->scalable);
}

// The window's outer size for its client area at `dpi`: at start, and the least it is resized to.
SIZE windowSizeAt(int dpi) {
    return outerSizeFor({twipsToPixels(window::kClientWidth, dpi), twipsToPixels(window::kClientHeight, dpi)}, kStyle,
                        kExtendedStyle, dpi);
}

// A control's place on the client area at `dpi`: left, top, width and height in pixels.
RECT pixelsOf(const ControlDescription& description, int dpi) {
    const RECT twips = placeOnWindow(description);
    const int left = twipsToPixels(twips.left, dpi);
    const int top = twipsToPixels(twips.top, dpi);
    return {left, top, twipsToPixels(twips.right, dpi) - left, twipsToPixels(twips.bottom, dpi) - top};
}

// The order controls are made in is their order for the tab key; frames come last, under the
// controls they hold.
std::vector<Control> creationOrder() {
    std::vector<Control> order(window::kTabOrder.begin(), window::kTabOrder.end());
    for (const Kind last : {Kind::Label, Kind::Frame}) {
        for (const ControlDescription& description : window::kControls) {
            if (description.kind == last) {
                order.push_back(description.control);
            }
        }
    }
    return order;
}

}  // namespace

Form1Window::Form1Window(HINSTANCE instance, saa1057::PortAccess& port, std::string footer)
    : port_(port), model_(port, *this, std::move(footer)) {
    registerWindowClass(instance, kClassName, &Form1Window::procedure, COLOR_BTNFACE);
    // Made at its size for the system's DPI and its controls at their places and in their fonts
    // for the window's, so that nothing is moved or set again before it shows (a move of a top
    // window is a trip to the X server under Wine); a monitor of its own DPI corrects the size.
    const int systemDpi = dpiOf(nullptr);
    const SIZE outer = windowSizeAt(systemDpi);
    window_ = CreateWindowExW(kExtendedStyle, kClassName, wide(std::string(window::kCaption)).c_str(), kStyle,
                              CW_USEDEFAULT, CW_USEDEFAULT, outer.cx, outer.cy, nullptr, nullptr, instance, this);
    const int dpi = dpiOf(window_);
    createControls(instance, dpi);
    if (dpi != systemDpi) {
        placeControls(dpi);
    }
    offerAbout(window_);
}

// Destroyed unshown (the load failed), the window must not post the quit message: it would end
// the message box that tells why at once.
Form1Window::~Form1Window() {
    if (const HWND shown = std::exchange(window_, nullptr); shown != nullptr) {
        DestroyWindow(shown);
    }
    for (const auto& [font, made] : fonts_) {
        DeleteObject(made);
    }
    for (HBRUSH brush : brushes_) {
        DeleteObject(brush);
    }
    DeleteObject(notSentBrush_);
}

void Form1Window::createControls(HINSTANCE instance, int dpi) {
    // What a screen reader says: Windows reads a control's window text, and for a text box the
    // label just before it, so each box gets a hidden one made before it.
    const std::vector<window::Spoken> spoken = window::spokenTexts();
    for (const Control which : creationOrder()) {
        const ControlDescription& description = window::describe(which);
        const auto says = std::find_if(spoken.begin(), spoken.end(),
                                       [which](const window::Spoken& s) { return s.control == which; });
        const bool named = says != spoken.end() && description.kind != Kind::PushButton;
        const bool box = description.kind == Kind::TextBox;
        if (named && box) {
            CreateWindowExW(0, L"STATIC", wide(says->name).c_str(), WS_CHILD, 0, 0, 0, 0, window_, nullptr, instance,
                            nullptr);
        }
        createControl(instance, description, dpi, named && !box ? &says->name : nullptr);
    }
    for (const ControlDescription& description : window::kControls) {
        if (description.traits.colours) {
            brushes_[static_cast<std::size_t>(description.control)] =
                CreateSolidBrush(colourOf(description.traits.colours->background));
        }
    }
    notSentBrush_ = CreateSolidBrush(colourOf(window::kNotSentColours.background));
    for (const ControlDescription& description : window::kControls) {
        if (description.traits.tunes) {
            SetWindowSubclass(control(description.control), &Form1Window::boxProcedure, 0,
                              reinterpret_cast<DWORD_PTR>(this));
        }
    }
}

// One tooltip control for the window: the abbreviated buttons' meaning, the footer's whole text.
// It is a top window of its own, made when the mouse first comes over the window: no tip shows
// before, and a start that is never pointed at makes none.
void Form1Window::offerToolTips() {
    if (toolTip_ != nullptr) {
        return;
    }
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance,
                               nullptr);
    fitToolTips(dpiOf(window_));
    for (const window::Spoken& spoken : window::spokenTexts()) {
        if (window::explainedByToolTip(spoken.control)) {
            addToolTip(control(spoken.control), wide(spoken.description));
        }
    }
    addToolTip(control(Control::Label6), footerTip(model_.footer()));
}

// A long tip wraps at words, never wider than the window at `dpi`: taken again at each change of
// DPI, or a move to a screen of a higher one leaves the tips narrower than the window.
void Form1Window::fitToolTips(int dpi) {
    if (toolTip_ != nullptr) {
        SendMessageW(toolTip_, TTM_SETMAXTIPWIDTH, 0, twipsToPixels(window::kClientWidth, dpi));
    }
}

// `name`, where given, is the window text a screen reader says instead of the caption.
void Form1Window::createControl(HINSTANCE instance, const ControlDescription& description, int dpi,
                                const std::string* name) {
    const KindClass& kind = classOf(description.kind);
    DWORD style = WS_CHILD | WS_VISIBLE | kind.style;
    if (description.traits.rightAligned) {
        style |= ES_RIGHT;
    }
    if (description.kind == Kind::TextBox && !description.traits.tunes) {
        style |= ES_READONLY;  // a box that only shows takes no typing
    }
    if (description.traits.wraps) {
        style = (style & ~static_cast<DWORD>(SS_LEFTNOWORDWRAP)) | SS_LEFT;
    }
    if (description.control == Control::Label6) {
        style |= SS_NOTIFY | ellipsisFor(model_.footer());  // the whole of a long message is its tooltip
    }
    // A button's Alt letter underlined as Windows draws it; the footer's text; every other caption
    // as it stands.
    const std::string shown = name != nullptr                            ? *name
                              : description.kind == Kind::PushButton    ? window::drawnWithMnemonic(description.caption)
                              : description.control == Control::Label6 ? model_.footer().text
                                                                        : std::string(description.caption);
    const RECT place = pixelsOf(description, dpi);
    const HWND made = CreateWindowExW(kind.extendedStyle, kind.className, wide(shown).c_str(), style, place.left,
                                      place.top, place.right, place.bottom, window_,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(idOf(description.control))),
                                      instance, nullptr);
    controls_[static_cast<std::size_t>(description.control)] = made;
    if (const auto& bar = description.traits.bar) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
        info.nMin = bar->range.lowest;
        info.nMax = bar->range.highest;
        info.nPos = bar->start;
        SetScrollInfo(made, SB_CTL, &info, FALSE);
    }
    for (const std::string_view item : window::items(description.control)) {
        SendMessageW(made, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(std::string(item)).c_str()));
    }
    fitToDpi(made, description, dpi, FALSE);
}

// The control's font at `dpi`, and a list's item height for it.
void Form1Window::fitToDpi(HWND made, const ControlDescription& description, int dpi, BOOL redraw) {
    SendMessageW(made, WM_SETFONT,
                 reinterpret_cast<WPARAM>(fontFor(description.traits.font.value_or(window::kWindowFont), dpi)), redraw);
    if (description.kind == Kind::ListBox) {
        // One item fills the box: it shows one at a time and its arrows walk them.
        RECT inside;
        GetClientRect(made, &inside);
        SendMessageW(made, LB_SETITEMHEIGHT, 0, std::max<LPARAM>(inside.bottom, 1));
    }
}

HFONT Form1Window::fontFor(const window::Font& font, int dpi) {
    const auto same = [&font](const std::pair<window::Font, HFONT>& made) {
        return made.first.family == font.family && made.first.points == font.points && made.first.bold == font.bold;
    };
    if (const auto found = std::find_if(fonts_.begin(), fonts_.end(), same); found != fonts_.end()) {
        return found->second;
    }
    return fonts_.emplace_back(font, fontAt(font, dpi)).second;
}

void Form1Window::placeControls(int dpi) {
    fitToolTips(dpi);
    const auto previous = std::exchange(fonts_, {});
    const BOOL shown = IsWindowVisible(window_);  // before the first showing, nothing to redraw
    const SIZE outer = windowSizeAt(dpi);
    SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (const ControlDescription& description : window::kControls) {
        const HWND made = control(description.control);
        if (description.control == Control::Form1) {
            continue;
        }
        const RECT place = pixelsOf(description, dpi);
        SetWindowPos(made, nullptr, place.left, place.top, place.right, place.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE | (shown ? 0 : SWP_NOREDRAW));
        fitToDpi(made, description, dpi, shown);
    }
    for (const auto& [font, made] : previous) {
        DeleteObject(made);
    }
}

void Form1Window::load() {
    model_.load();
}

// The focus is the first control's from the activation on (WM_ACTIVATE), so that the window is
// painted once, with it.
void Form1Window::show(int how) {
    focus_ = control(window::kTabOrder.front());
    ShowWindow(window_, how);
    UpdateWindow(window_);
}

void Form1Window::showText(Control which, std::string_view text) {
    SetWindowTextW(control(which), wide(std::string(text)).c_str());
}

void Form1Window::showValue(Control bar, std::int32_t value) {
    SetScrollPos(control(bar), SB_CTL, value, TRUE);
}

TTTOOLINFOW Form1Window::toolFor(HWND control) const {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    return tool;
}

void Form1Window::addToolTip(HWND control, std::wstring text) {
    TTTOOLINFOW tool = toolFor(control);
    tool.lpszText = text.data();
    SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// A failure keeps its start ("Not sent: "); a long port name keeps both ends, its middle elided,
// and is whole in the tooltip.
DWORD Form1Window::ellipsisFor(const window::Footer& footer) {
    return footer.notSent ? SS_ENDELLIPSIS : SS_PATHELLIPSIS;
}

void Form1Window::showFooter(const window::Footer& footer) {
    footerNotSent_ = footer.notSent;
    const HWND label = control(Control::Label6);
    SetWindowTextW(label, wide(footer.text).c_str());
    const LONG_PTR style = GetWindowLongPtrW(label, GWL_STYLE) & ~static_cast<LONG_PTR>(SS_ELLIPSISMASK);
    SetWindowLongPtrW(label, GWL_STYLE, style | static_cast<LONG_PTR>(ellipsisFor(footer)));
    if (toolTip_ != nullptr) {
        std::wstring tip = footerTip(footer);
        TTTOOLINFOW tool = toolFor(label);
        tool.lpszText = tip.data();
        SendMessageW(toolTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    InvalidateRect(label, nullptr, TRUE);
}

std::wstring Form1Window::footerTip(const window::Footer& footer) const {
    const std::wstring text = wide(footer.text);
    return footer.toolTip.empty() && !fitsOneLine(control(Control::Label6), text) ? text : wide(footer.toolTip);
}

// A press on an arrow or the trough repeats on the bar's timer while the bar holds the mouse: the
// button's release, given to the bar, stops the timer and lets the mouse go, so the step does not
// repeat (not even under the dialog). A held thumb is left alone, since letting it go would move
// the value.
void Form1Window::letGo(Control bar) {
    const HWND pressed = control(bar);
    if (!thumbHeld_ && GetCapture() == pressed) {
        SendMessageW(pressed, WM_LBUTTONUP, 0, MAKELPARAM(-1, -1));
        if (GetCapture() == pressed) {
            ReleaseCapture();
        }
    }
}

void Form1Window::showDialogLater(std::string_view message) {
    dialogMessage_ = wide(std::string(message));
    PostMessageW(window_, kShowDialog, 0, 0);
}

std::string Form1Window::decimalSeparator() const {
    wchar_t separator[8] = L".";
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    return utf8(separator);
}

// The scroll bar's requests as the window's moves; the thumb's own position is in the
// notification (the ranges fit its 16 bits).
constexpr std::array kBarMoves{
    std::pair{SB_LINELEFT, window::BarMove::ArrowLess}, std::pair{SB_LINERIGHT, window::BarMove::ArrowMore},
    std::pair{SB_PAGELEFT, window::BarMove::PageLess},  std::pair{SB_PAGERIGHT, window::BarMove::PageMore},
    std::pair{SB_LEFT, window::BarMove::Lowest},        std::pair{SB_RIGHT, window::BarMove::Highest},
};

void Form1Window::scrolled(HWND bar, int code, int thumbAt) {
    const auto found = std::find(controls_.begin(), controls_.end(), bar);
    if (found == controls_.end()) {
        return;
    }
    const Control which = static_cast<Control>(found - controls_.begin());
    const std::int32_t value = model_.value(which);
    std::int32_t next = value;
    if (code == SB_THUMBTRACK) {  // the thumb follows the mouse; the value changes on release
        thumbHeld_ = true;
        SetScrollPos(bar, SB_CTL, thumbAt, TRUE);
        return;
    }
    if (code == SB_THUMBPOSITION) {
        thumbHeld_ = false;
        next = thumbAt;
    } else if (const auto* move = std::find_if(kBarMoves.begin(), kBarMoves.end(),
                                               [code](const auto& m) { return m.first == code; });
               move != kBarMoves.end()) {
        next = window::moved(which, value, move->second);
    } else {  // SB_ENDSCROLL
        thumbHeld_ = false;
        return;
    }
    report(which, value, next);
}

// A bar's new value shown and, where it changed, reported.
void Form1Window::report(Control bar, std::int32_t value, std::int32_t next) {
    SetScrollPos(control(bar), SB_CTL, next, TRUE);
    if (next != value) {
        model_.changed(bar, next);
    }
}

// The wheel over a scroll bar, in the steps the desktop's mouse setting asks for.
bool Form1Window::wheeled(WPARAM w, LPARAM l) {
    const POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
    const auto bar = controlOf(WindowFromPoint(at));
    if (!bar || !window::describe(*bar).traits.bar) {
        return false;
    }
    UINT lines = 3;  // Windows' own default, where the setting cannot be read
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    model_.wheeled(*bar, GET_WHEEL_DELTA_WPARAM(w),
                   lines == WHEEL_PAGESCROLL ? window::kPagePerNotch : static_cast<int>(lines));
    return true;
}

std::optional<Control> Form1Window::controlOf(HWND handle) const {
    if (handle == nullptr) {
        return std::nullopt;
    }
    if (handle == window_) {
        return Control::Form1;
    }
    const auto found = std::find(controls_.begin(), controls_.end(), handle);
    return found == controls_.end() ? std::nullopt : std::optional(static_cast<Control>(found - controls_.begin()));
}

void Form1Window::commanded(int id, int code) {
    if (id == commandId(window::Command::Tune)) {
        tune(window::TuneUnit::MHz);
        return;
    }
    if (id == commandId(window::Command::Sweep)) {
        openSweep();
        return;
    }
    if (id < kFirstControlId || id >= kFirstControlId + static_cast<int>(window::kControlCount)) {
        return;  // Enter and Escape in a text box: nothing to do
    }
    const Control which = static_cast<Control>(id - kFirstControlId);
    const ControlDescription& description = window::describe(which);
    if (description.kind == Kind::PushButton && code == BN_CLICKED) {
        model_.clicked(which);
    } else if (description.kind == Kind::ListBox && code == LBN_SELCHANGE) {
        model_.selected(which, static_cast<int>(SendMessageW(control(which), LB_GETCURSEL, 0, 0)));
    }
}

void Form1Window::openSweep() {
    if (sweepDialog_ == nullptr) {
        sweepDialog_ = std::make_unique<SweepDialog>(
            window_, [this](saa1057::SweepPlan plan) { model_.startSweep(std::move(plan), *this); },
            [this] { model_.stopSweep(); }, [this] { return model_.tuner().chipGrid(); }, decimalSeparator());
    }
    sweepDialog_->open();
}

void Form1Window::wakeAt(saa1057::SweepClock::time_point due) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - saa1057::SweepClock::now());
    SetTimer(window_, kSweepTimer, static_cast<UINT>(std::max<std::int64_t>(wait.count(), 0)), nullptr);
}

void Form1Window::cancelWake() {
    KillTimer(window_, kSweepTimer);
}

void Form1Window::showSweep(std::string_view line, bool running) {
    if (sweepDialog_ != nullptr) {
        sweepDialog_->showSweep(line, running);
    }
}

void Form1Window::tune(window::TuneUnit unit) {
    askTuning(window_, unit, model_.value(Control::hscDiv), model_.tuner().chipGrid(), decimalSeparator(),
              [this](window::TuneUnit chosen, const std::string& typed) { return model_.tune(chosen, typed); });
}

// The boxes that tune: where the focus went when it left one (a control of this window, or
// elsewhere: Win32's menus take no focus), and the context menu: what a box's own menu offers
// that a display needs, and Tune to… in the box's unit.
LRESULT CALLBACK Form1Window::boxProcedure(HWND box, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR self) {
    auto* form = reinterpret_cast<Form1Window*>(self);
    const Control which = static_cast<Control>(GetDlgCtrlID(box) - kFirstControlId);
    switch (message) {
        case WM_KILLFOCUS:
            if (const HWND next = reinterpret_cast<HWND>(w); next != nullptr && IsChild(form->window_, next)) {
                form->model_.focusLeft(which, window::FocusTo::AnotherControl);
            } else {
                form->model_.focusLeft(which, window::FocusTo::Elsewhere);
            }
            return DefSubclassProc(box, message, w, l);
        case WM_CONTEXTMENU:
            break;
        default:
            return DefSubclassProc(box, message, w, l);
    }
    enum : UINT { kCopy = 1, kSelectAll, kTune, kSweep };
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kCopy, L"&Copy");
    AppendMenuW(menu, MF_STRING, kSelectAll, L"Select &All");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kTune, menuText(window::Command::Tune).c_str());
    if (window::offersSweep(which)) {
        AppendMenuW(menu, MF_STRING, kSweep, menuText(window::Command::Sweep).c_str());
    }
    POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
    if (at.x == -1 && at.y == -1) {  // from the keyboard: at the box
        RECT rect;
        GetWindowRect(box, &rect);
        at = {rect.left, rect.bottom};
    }
    SetFocus(box);
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, box, nullptr));
    DestroyMenu(menu);
    if (chosen == kCopy) {
        SendMessageW(box, WM_COPY, 0, 0);
    } else if (chosen == kSelectAll) {
        SendMessageW(box, EM_SETSEL, 0, -1);
    } else if (chosen == kSweep) {
        form->openSweep();
    } else if (chosen == kTune) {
        form->tune(*window::describe(which).traits.tunes);
    }
    return 0;
}

LRESULT Form1Window::coloured(HDC dc, HWND from) {
    const auto found = std::find(controls_.begin(), controls_.end(), from);
    if (found == controls_.end()) {
        return DefWindowProcW(window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(from));
    }
    const Control which = static_cast<Control>(found - controls_.begin());
    if (which == Control::Label6 && footerNotSent_) {
        SetTextColor(dc, colourOf(window::kNotSentColours.text));
        SetBkColor(dc, colourOf(window::kNotSentColours.background));
        return reinterpret_cast<LRESULT>(notSentBrush_);
    }
    if (const auto& colours = window::describe(which).traits.colours) {
        SetTextColor(dc, colourOf(colours->text));
        SetBkColor(dc, colourOf(colours->background));
        return reinterpret_cast<LRESULT>(brushes_[static_cast<std::size_t>(which)]);
    }
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT CALLBACK Form1Window::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(l);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* self = reinterpret_cast<Form1Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->window_ == nullptr) {
        return DefWindowProcW(window, message, w, l);
    }
    return self->handle(message, w, l);
}

LRESULT Form1Window::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_HSCROLL:
        case WM_VSCROLL:
            scrolled(reinterpret_cast<HWND>(l), LOWORD(w), HIWORD(w));
            return 0;
        case WM_MOUSEWHEEL:
            if (wheeled(w, l)) {
                return 0;
            }
            break;
        case WM_COMMAND:
            commanded(LOWORD(w), HIWORD(w));
            return 0;
        case WM_TIMER:
            if (w == kSweepTimer) {
                KillTimer(window_, kSweepTimer);  // one wake-up a frame; the model asks for the next
                model_.sweepDue();
                return 0;
            }
            break;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
            return coloured(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l));
        case kShowDialog:
            MessageBoxW(window_, dialogMessage_.c_str(), wide(std::string(window::kCaption)).c_str(),
                        MB_OK | MB_ICONERROR);
            model_.dialogClosed();
            return 0;
        case WM_SETCURSOR:  // the mouse over the window or one of its controls
            offerToolTips();
            break;
        case WM_ACTIVATE:
            if (LOWORD(w) == WA_INACTIVE) {
                focus_ = GetFocus();
            } else if (focus_ != nullptr) {
                SetFocus(focus_);
            }
            return 0;
        case WM_GETMINMAXINFO: {  // never smaller than at start, so that no control is cut off
            const SIZE least = windowSizeAt(dpiOf(window_));
            reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = {least.cx, least.cy};
            return 0;
        }
        case WM_DPICHANGED: {
            placeControls(HIWORD(w));
            const auto* suggested = reinterpret_cast<const RECT*>(l);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_SYSCOMMAND:
            if ((w & 0xFFF0) == kAboutCommand) {
                showAbout(window_, port_.describe());
                return 0;
            }
            break;
        case WM_DESTROY:
            window_ = nullptr;
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, w, l);
}

// Enter and Escape go to the behaviour first, for whichever control has the focus (Escape stops
// a running sweep, whatever has it); what it leaves, and the tab key, go to IsDialogMessage.
bool Form1Window::handled(MSG& message) {
    static const HACCEL keys = [] {
        std::vector<ACCEL> table;
        for (const window::Command command : kWindowCommands) {
            table.push_back({FCONTROL | FVIRTKEY, static_cast<WORD>(window::commandKey(command).letter),
                             static_cast<WORD>(commandId(command))});
        }
        return CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
    }();
    // The keys of the window's modeless dialog (Sweep…) are the dialog's.
    if (sweepDialog_ != nullptr && message.hwnd != nullptr &&
        GetAncestor(message.hwnd, GA_ROOT) == sweepDialog_->handle()) {
        return TranslateAcceleratorW(window_, keys, &message) || IsDialogMessageW(sweepDialog_->handle(), &message);
    }
    if (message.message == WM_KEYDOWN && (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE)) {
        if (const auto which = controlOf(message.hwnd)) {
            const bool box = window::describe(*which).kind == Kind::TextBox;
            if (model_.pressed(message.wParam == VK_RETURN ? window::Key::Enter : window::Key::Escape, *which,
                               box ? windowText(message.hwnd) : std::string())) {
                return true;
            }
        }
    }
    return TranslateAcceleratorW(window_, keys, &message) || IsDialogMessageW(window_, &message);
}

int runMessageLoop(Form1Window& window) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!window.handled(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

}  // namespace winpanel
