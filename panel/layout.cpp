#include "layout.hpp"

#include <QFontDatabase>
#include <QScreen>
#include <QStringList>
#include <algorithm>

#include "placement.hpp"

namespace panel {

QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect geometryOf(window::Control control) {
    const window::Place& place = window::describe(control).place;
    return {window::pixels(place.left), window::pixels(place.top), window::pixels(place.width),
            window::pixels(place.height)};
}

QFont fontOf(const window::Font& font) {
    QFont qtFont(faceOf(font.family));
    qtFont.setPointSizeF(font.points);
    qtFont.setBold(font.bold);
    qtFont.setStyleHint(font.fixedPitch ? QFont::TypeWriter : QFont::SansSerif);
    return qtFont;
}

QColor colourOf(window::Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QPalette withColours(QPalette palette, const window::Colours& colours) {
    palette.setColor(QPalette::Text, colourOf(colours.text));
    palette.setColor(QPalette::Base, colourOf(colours.background));
    return palette;
}

namespace {

// The first of the name and its stand-ins that is installed: that has styles. (hasFamily would
// first pass each name through fontconfig's substitution rules, about a million instructions.)
QString installedFaceOf(const FontStandIn& entry) {
    QStringList candidates{QString::fromLatin1(entry.family)};
    for (const char* standIn : entry.standIns) {
        candidates << QString::fromLatin1(standIn);
    }
    const auto installed = std::find_if(candidates.begin(), candidates.end(),
                                        [](const QString& face) { return !QFontDatabase::styles(face).isEmpty(); });
    return installed != candidates.end() ? *installed : candidates.front();
}

}  // namespace

// The widgets name the face itself: given a name it has no face for, or a face it took from its
// substitution table, Qt sorts every font on the system through fontconfig, once for each such
// name (a fiftieth of the window's start-up each); given an installed face it loads it at once.
QString faceOf(std::string_view family) {
    static std::array<QString, kFontStandIns.size()> resolved;  // in kFontStandIns' order
    const auto* entry = std::find_if(kFontStandIns.begin(), kFontStandIns.end(),
                                     [family](const FontStandIn& standIn) { return standIn.family == family; });
    if (entry == kFontStandIns.end()) {
        return qtText(family);
    }
    QString& face = resolved[static_cast<std::size_t>(entry - kFontStandIns.begin())];
    if (face.isEmpty()) {
        face = installedFaceOf(*entry);
    }
    return face;
}

void placeBesidePanel(const QWidget& panel, QWidget& dialog) {
    dialog.adjustSize();  // the size it will be shown at
    // Before it is shown the dialog has no frame of its own yet; the panel's is the same kind.
    const QSize frame = panel.frameGeometry().size() - panel.size();
    const QRect outer = panel.frameGeometry();
    const QRect available = panel.screen()->availableGeometry();
    const window::ScreenPoint place = window::placeBeside(
        {outer.x(), outer.y(), outer.width(), outer.height()}, dialog.width() + frame.width(),
        dialog.height() + frame.height(), {available.x(), available.y(), available.width(), available.height()});
    dialog.move(place.x, place.y);
}

}  // namespace panel
