#include "win_text.hpp"

#include <algorithm>
#include <cstdlib>

#include "windows_text.hpp"

namespace winpanel {
namespace {

constexpr const wchar_t* kBoxTitle = L"SAA1057 panel";

void writeTo(DWORD stream, const std::string& text) {
    saa1057::writeText(GetStdHandle(stream), text);  // no console, no pipe: the box alone tells it
}

int widthIn(HDC dc, const std::wstring& text) {
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

// A help's two columns ("  --port PORT   the port…", a description's next lines indented under
// it) as a message box's proportional face can show them aligned: the spaces between the columns
// become tabs to the first tab stop past the widest option (a box's tab stops are 8 average
// characters apart).
std::wstring withAlignedColumns(const std::wstring& text) {
    struct Row {
        std::wstring first;
        std::wstring second;
        bool columns;
    };
    std::vector<Row> rows;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(L'\n', start), text.size());
        const std::wstring line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t lead = line.find_first_not_of(L' ');
        if (lead != std::wstring::npos && lead > 2) {  // a description's next line
            rows.push_back({L"", line.substr(lead), true});
            continue;
        }
        const std::size_t gap = lead == 2 ? line.find(L"  ", 2) : std::wstring::npos;
        const std::size_t second = gap == std::wstring::npos ? gap : line.find_first_not_of(L' ', gap);
        if (second == std::wstring::npos) {
            rows.push_back({line, L"", false});
        } else {
            rows.push_back({line.substr(0, gap), line.substr(second), true});
        }
    }
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HDC dc = GetDC(nullptr);
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW face{};
    GetTextMetricsW(dc, &face);
    const int stop = std::max<int>(1, 8 * face.tmAveCharWidth);
    int widest = 0;
    for (const Row& row : rows) {
        widest = row.columns ? std::max(widest, widthIn(dc, row.first)) : widest;
    }
    const int column = (widest / stop + 1) * stop;
    std::wstring aligned;
    for (const Row& row : rows) {
        aligned += row.first;
        if (row.columns) {
            aligned += std::wstring(static_cast<std::size_t>(column / stop - widthIn(dc, row.first) / stop), L'\t');
            aligned += row.second;
        }
        aligned += L'\n';
    }
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    aligned.pop_back();
    return aligned;
}

}  // namespace

std::wstring wide(const std::string& text) {
    return saa1057::wideText(text);
}

std::string utf8(const std::wstring& text) {
    return saa1057::utf8Text(text);
}

std::string windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return utf8(text);
}

SIZE drawnSize(HWND control, const std::wstring& text, int width) {
    HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT needed{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
              DT_CALCRECT | DT_NOPREFIX | (width > 0 ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return {needed.right, needed.bottom};
}

// As the C runtime split them before wWinMain, by the rules wmain's are split by (the sender's):
// no shell32 to load for CommandLineToArgvW.
std::vector<std::string> commandLineArguments() {
    return saa1057::utf8Arguments(__argc, __wargv);
}

void tellOperator(const std::string& text, Tone tone, HWND owner) {
    std::string line = tone == Tone::error ? "saa1057-panel: " + text : text;
    if (!line.ends_with('\n')) {
        line += '\n';
    }
    writeTo(tone == Tone::error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE, line);
    MessageBoxW(owner, withAlignedColumns(wide(text)).c_str(), kBoxTitle,
                MB_OK | (tone == Tone::error ? MB_ICONERROR : MB_ICONINFORMATION) | (owner ? 0 : MB_SETFOREGROUND));
}

}  // namespace winpanel
