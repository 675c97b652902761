#include "accessibility.hpp"

#include <QString>
#include <QWidget>

#include "layout.hpp"
#include "spoken.hpp"

namespace panel {

void describeControls(QWidget* form) {
    for (const window::Spoken& spoken : window::spokenTexts()) {
        auto* control = form->findChild<QWidget*>(qtText(window::nameOf(spoken.control)));
        control->setAccessibleName(QString::fromStdString(spoken.name));
        control->setAccessibleDescription(QString::fromStdString(spoken.description));
        if (window::explainedByToolTip(spoken.control)) {
            control->setToolTip(QString::fromStdString(spoken.description));
        }
    }
}

}  // namespace panel
