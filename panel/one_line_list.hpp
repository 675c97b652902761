#pragma once

#include <QListWidget>

namespace panel {

// A list box one item high whose first arrow key, with nothing selected yet, selects the
// first item. Qt would park its cursor on that item unselected when the list takes focus,
// and the first arrow key would then skip it. With no cursor the style shows no focus, so the
// list draws its own.
class OneLineList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

    // The selected position, -1 when nothing is selected.
    int selectedPosition() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace panel
