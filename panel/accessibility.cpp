#include "accessibility.hpp"

#include <QString>
#include <QWidget>

#include "spoken.hpp"

namespace panel {

void describeControls(QWidget* form) {
    for (const window::Spoken& spoken : window::spokenTexts()) {
        const std::string_view name = window::nameOf(spoken.control);
        auto* control = form->findChild<QWidget*>(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        control->setAccessibleName(QString::fromStdString(spoken.name));
        control->setAccessibleDescription(QString::fromStdString(spoken.description));
    }
}

}  // namespace panel
