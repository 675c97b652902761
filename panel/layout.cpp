#include "layout.hpp"

#include <QStringList>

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
    QFont qtFont(qtText(font.family));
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

void installFontStandIns() {
    for (const FontStandIn& entry : kFontStandIns) {
        QStringList standIns;
        for (const char* family : entry.standIns) {
            standIns << QString::fromLatin1(family);
        }
        QFont::insertSubstitutions(QString::fromLatin1(entry.family), standIns);
    }
}

}  // namespace panel
