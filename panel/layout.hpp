#pragma once
// Where every control of the window sits, as data. Places and sizes are in twips
// (1/1440 inch); 15 twips make one logical pixel, and Qt scales logical pixels on
// high-density screens itself.

#include <QColor>
#include <QFont>
#include <QRect>
#include <array>
#include <string_view>

namespace panel {

inline constexpr int kTwipsPerPixel = 15;

constexpr int pixels(int twips) {
    return twips / kTwipsPerPixel;
}

struct Placement {
    std::string_view name;
    int left, top, width, height;  // twips, from the container's top-left
};

inline constexpr int kClientWidth = 5085;
inline constexpr int kClientHeight = 5445;

inline constexpr std::array kPlacements{
    // On the window
    Placement{"Frame2", 420, 120, 3435, 1635},
    Placement{"Frame1", 420, 1920, 4215, 2955},
    Placement{"scvDel", 4200, 600, 195, 1155},
    Placement{"Label5", 4500, 960, 435, 435},
    Placement{"Label6", 420, 5040, 2115, 255},
    // In Frame2, word A
    Placement{"txtFM", 600, 300, 1095, 375},
    Placement{"Label4", 1860, 300, 855, 435},
    Placement{"hscDiv", 240, 780, 2115, 195},
    Placement{"Label7", 2700, 780, 615, 195},
    Placement{"txtA", 120, 1080, 2115, 375},
    Placement{"txtDiv", 2580, 1080, 735, 375},
    // In Frame1, word B
    Placement{"cmdREFH", 240, 240, 915, 255},
    Placement{"lblREFH", 1620, 300, 2175, 255},
    Placement{"lstCurrent", 240, 600, 915, 255},
    Placement{"Label1", 1620, 600, 1095, 255},
    Placement{"cmdSLA", 240, 960, 915, 255},
    Placement{"lblSLA", 1620, 960, 2055, 255},
    Placement{"lstPhase", 240, 1320, 1335, 255},
    Placement{"Label2", 1620, 1320, 1815, 255},
    Placement{"cmdBRM", 240, 1680, 915, 255},
    Placement{"lblBRM", 1320, 1680, 1515, 255},
    Placement{"lstTest", 240, 2040, 2475, 255},
    Placement{"Label3", 2820, 2040, 1155, 255},
    Placement{"txtB", 240, 2460, 2175, 375},
    Placement{"cmdSend", 2640, 2460, 1395, 315},
};

QRect geometryOf(std::string_view name);

// The tab key walks the controls in this order, from the first.
inline constexpr std::array<std::string_view, 13> kTabOrder{
    "txtB",   "txtFM",   "txtA",    "cmdREFH", "cmdSLA",  "lstPhase", "lstCurrent",
    "cmdBRM", "lstTest", "txtDiv",  "hscDiv",  "cmdSend", "scvDel",
};

struct FontChoice {
    std::string_view name;
    const char* family;
    double points;
    bool bold;
    QFont::StyleHint fallback;  // what to look for where the family is missing
};

// The window's own font, which every control without a font of its own uses.
inline constexpr FontChoice kWindowFont{"Form1", "MS Sans Serif", 8, false, QFont::SansSerif};

inline constexpr std::array kFonts{
    FontChoice{"txtFM", "Terminal", 13.5, true, QFont::TypeWriter},
    FontChoice{"Label4", "MS Sans Serif", 18, false, QFont::SansSerif},
    FontChoice{"txtA", "System", 9.75, true, QFont::SansSerif},
    FontChoice{"txtDiv", "System", 9.75, true, QFont::SansSerif},
    FontChoice{"txtB", "System", 9.75, true, QFont::SansSerif},
};

QFont fontOf(const FontChoice& choice);

// A box's colours: always text and background together, so that it reads the same on a light
// or a dark desktop palette.
struct ColourChoice {
    std::string_view name;
    QRgb text;
    QRgb background;
};

inline constexpr std::array kColours{
    ColourChoice{"txtFM", qRgb(0, 0, 192), qRgb(255, 255, 255)},  // dark blue on white
    ColourChoice{"txtA", qRgb(0, 0, 0), qRgb(255, 128, 128)},     // black on light red
    ColourChoice{"txtB", qRgb(0, 0, 0), qRgb(255, 128, 128)},
};

QPalette withColours(QPalette palette, const ColourChoice& choice);

// Where the Windows faces the window names are missing, faces of like width stand in, so that
// the texts fit their fixed boxes (Liberation's are in Debian's fonts-liberation).
struct FontStandIn {
    const char* family;
    std::array<const char*, 3> standIns;
};

inline constexpr std::array kFontStandIns{
    FontStandIn{"MS Sans Serif", {"Liberation Sans Narrow", "Arial Narrow", "DejaVu Sans"}},
    FontStandIn{"System", {"Liberation Sans Narrow", "Arial Narrow", "DejaVu Sans"}},
    FontStandIn{"Terminal", {"Liberation Mono", "Courier New", "DejaVu Sans Mono"}},
};

void installFontStandIns();

}  // namespace panel
