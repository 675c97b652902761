#include "plain_text.hpp"

#include <QTextDocument>

#include "form1.hpp"

namespace panel {

void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, Form1::kCaption, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString plainToolTip(const QString& text) {
    // Qt's own test for a tooltip: where it would read markup, the text goes as markup of itself.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

}  // namespace panel
