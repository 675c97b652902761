#pragma once
// A frame as the Windows window draws its group boxes: the border from the top of the frame's
// place (at the caption's middle line), the caption on the border, its background behind it.
// Qt's own group box puts the caption above the border, so the border would start a caption's
// height below where the window's table puts the frame.

#include <QGroupBox>

namespace panel {

class FrameBox : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

    // Where the border runs, from the top: the caption's middle line.
    int borderTop() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace panel
