// saa1057-text-fit: whether every text of the window fits its control with the fonts this
// system has. The boxes have fixed sizes, so a face wider than the one they were made for
// clips texts ("Buss speec"). Each toggle is pressed through its states, so that every text
// its label can show is measured. Prints each text that does not fit, with both widths, then
// whether the desktop's font, the bus monitor's and the dialogs', is a proportional face; exit
// status 0 when all fit and it is, 1 otherwise.
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOption>
#include <iostream>
#include <set>

#include "form1.hpp"
#include "recording_port.hpp"

namespace {

struct Room {
    QString text;
    QSize needed;
    QSize given;
};

// What a line edit's text may use: its contents less its margins and the 2 pixels Qt keeps
// on each side.
Room lineEditRoom(const QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                               .marginsRemoved(edit.textMargins());
    return {edit.text(), {edit.fontMetrics().horizontalAdvance(edit.text()), 0},
            {contents.width() - 4, 0}};
}

Room buttonRoom(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    return {button.text(), {button.fontMetrics().horizontalAdvance(button.text()), 0}, {contents.width(), 0}};
}

// A label that wraps needs its words' lines in its height too.
Room labelRoom(const QLabel& label) {
    const QRect contents = label.contentsRect();
    if (!label.wordWrap()) {
        return {label.text(), {label.fontMetrics().horizontalAdvance(label.text()), 0}, {contents.width(), 0}};
    }
    const QRect needed = label.fontMetrics().boundingRect(QRect(0, 0, contents.width(), 10000),
                                                          Qt::TextWordWrap | label.alignment(), label.text());
    return {label.text(), needed.size(), contents.size()};
}

// An item is drawn inside the view with the focus frame's margin and one pixel on each side.
std::vector<Room> listRooms(const QListWidget& list) {
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    std::vector<Room> rooms;
    for (int i = 0; i < list.count(); ++i) {
        const QString text = list.item(i)->text();
        rooms.push_back({text, {list.fontMetrics().horizontalAdvance(text), 0},
                         {list.viewport()->width() - 2 * margin, 0}});
    }
    return rooms;
}

std::vector<Room> roomsOf(const QWidget& control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(&control)) return {lineEditRoom(*edit)};
    if (auto* button = qobject_cast<const QPushButton*>(&control)) return {buttonRoom(*button)};
    if (auto* label = qobject_cast<const QLabel*>(&control)) return {labelRoom(*label)};
    if (auto* list = qobject_cast<const QListWidget*>(&control)) return listRooms(*list);
    return {};
}

// Every text measured, so that one seen in two states is told once.
struct Check {
    std::set<std::pair<QString, QString>> seen;
    int measured = 0;
    int clipped = 0;

    void measure(const QWidget& window) {
        for (const QWidget* control : window.findChildren<QWidget*>()) {
            for (const Room& room : roomsOf(*control)) {
                if (room.text.isEmpty() || !seen.emplace(control->objectName(), room.text).second) continue;
                ++measured;
                if (room.needed.width() > room.given.width() || room.needed.height() > room.given.height()) {
                    ++clipped;
                    std::cout << control->objectName().toStdString() << ": \"" << room.text.toStdString()
                              << "\" needs " << room.needed.width() << " x " << room.needed.height()
                              << " px, has " << room.given.width() << " x " << room.given.height() << " ("
                              << QFontInfo(control->font()).family().toStdString() << ")\n";
                }
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    saa1057::RecordingPort port;
    panel::Form1 form(port, "Port: /dev/parport0", port);
    form.load();
    form.show();
    Check check;
    check.measure(form);
    for (const char* name : {"cmdREFH", "cmdSLA", "cmdBRM"}) {
        auto* toggle = form.findChild<QPushButton*>(name);
        if (toggle == nullptr) {
            std::cout << "no toggle " << name << " in the window\n";
            return 1;
        }
        toggle->click();
        check.measure(form);
        toggle->click();
    }
    std::cout << check.measured << " texts measured, " << check.clipped << " do not fit\n";
    // The bus monitor and every message box draw in the desktop's own font, not the window's
    // stand-ins: it must be a proportional face.
    const QMessageBox dialog(QMessageBox::Warning, panel::Form1::kCaption, "Not sent");
    const QFontInfo face(dialog.font());
    const QFontInfo monitorFace(QApplication::font());
    const bool proportional = !face.fixedPitch() && !monitorFace.fixedPitch();
    std::cout << "the monitor's and the dialogs' texts in a " << (proportional ? "proportional" : "fixed-width")
              << " face" << (proportional ? "" : " (" + face.family().toStdString() + ")") << "\n";
    return check.clipped == 0 && proportional ? 0 : 1;
}
