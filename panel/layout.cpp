#include "layout.hpp"

#include <QScreen>
#include <QStringList>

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
