#include "layout.hpp"

#include <QPalette>
#include <QStringList>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace panel {

QRect geometryOf(std::string_view name) {
    const auto* found = std::find_if(kPlacements.begin(), kPlacements.end(),
                                     [name](const Placement& p) { return p.name == name; });
    if (found == kPlacements.end()) {
        throw std::logic_error("no placement for control " + std::string(name));
    }
    return {pixels(found->left), pixels(found->top), pixels(found->width), pixels(found->height)};
}

QFont fontOf(const FontChoice& choice) {
    QFont font(QString::fromLatin1(choice.family));
    font.setPointSizeF(choice.points);
    font.setBold(choice.bold);
    font.setStyleHint(choice.fallback);
    return font;
}

QPalette withColours(QPalette palette, const ColourChoice& choice) {
    palette.setColor(QPalette::Text, QColor::fromRgb(choice.text));
    palette.setColor(QPalette::Base, QColor::fromRgb(choice.background));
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
