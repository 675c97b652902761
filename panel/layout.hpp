#pragma once
// The window's description (window/description.hpp) in Qt's terms: places in logical pixels
// (Qt scales them on high-density screens itself), fonts and colours; and the faces that stand
// in where the Windows fonts the window names are missing.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <string_view>

#include "description.hpp"

namespace panel {

// A text of the description (UTF-8) as Qt holds it.
QString qtText(std::string_view text);

QRect geometryOf(window::Control control);
// The font in the face its Windows name resolves to (faceOf).
QFont fontOf(const window::Font& font);
QColor colourOf(window::Rgb rgb);

// Moves `dialog` beside `panel` (window/placement.hpp), on the panel's screen, before it is shown.
void placeBesidePanel(const QWidget& panel, QWidget& dialog);

// A box's text and background together.
QPalette withColours(QPalette palette, const window::Colours& colours);

// Faces of like width, so that the texts fit their fixed boxes (Liberation's are in Debian's
// fonts-liberation).
struct FontStandIn {
    const char* family;
    std::array<const char*, 3> standIns;
};

inline constexpr std::array kFontStandIns{
    FontStandIn{"MS Sans Serif", {"Liberation Sans Narrow", "Arial Narrow", "DejaVu Sans"}},
    FontStandIn{"System", {"Liberation Sans Narrow", "Arial Narrow", "DejaVu Sans"}},
    FontStandIn{"Terminal", {"Liberation Mono", "Courier New", "DejaVu Sans Mono"}},
};

// The face a Windows font name is drawn in: the name itself where that face is installed, else
// the first of its stand-ins that is, else the name (Qt then picks a face by the style hint).
// Looked up once a name.
QString faceOf(std::string_view family);

}  // namespace panel
