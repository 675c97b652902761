#include "one_line_list.hpp"

#include <QItemSelectionModel>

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
}

}  // namespace panel
