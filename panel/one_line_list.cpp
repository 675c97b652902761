#include "one_line_list.hpp"

#include <QItemSelectionModel>

#include "focus_frame.hpp"

namespace panel {

int OneLineList::selectedPosition() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void OneLineList::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    if (!selectionModel()->hasSelection()) {
        selectionModel()->clearCurrentIndex();
    }
    viewport()->update();
}

void OneLineList::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

void OneLineList::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (hasFocus()) {
        paintFocusFrame(viewport(), palette());
    }
}

}  // namespace panel
