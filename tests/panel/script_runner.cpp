// Runs an operator script (window/operator_script.hpp) through the Qt face, with real mouse
// clicks and keys where Qt's test events give them, and prints the transcript.
//   panel_script_runner SCRIPT
// Exit status 0, or 2 when the script cannot be read or has a line that is no action.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <iostream>
#include <sstream>

#include "form1.hpp"
#include "layout.hpp"
#include "one_line_list.hpp"
#include "operator_script.hpp"
#include "panel_fixture.hpp"
#include "recording_port.hpp"
#include "scroll_bar.hpp"
#include "tune_dialog.hpp"

namespace {

using panel::qtText;
using window::Action;
using window::Control;

// Closes each message box as soon as it is up and keeps its text.
class DialogCloser {
public:
    // Polls every 5 ms instead of waiting for a signal, because a modal message box runs its own
    // event loop and the timer still fires inside it. The lambda holds `this`, and as the timer is
    // a member, it stops when the object goes.
    DialogCloser() {
        QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
        poll_.start(5);
    }
    // Empties the store as it reads it, so a box is told in one step only.
    std::vector<std::string> take() { return std::exchange(seen_, {}); }

private:
    // A box that has been closed but still exists is no longer visible, so the next look passes
    // over it and its text is kept once.
    void look() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box != nullptr && box->isVisible()) {
                seen_.push_back(box->text().toStdString());
                box->close();
            }
        }
    }
    QTimer poll_;
    std::vector<std::string> seen_;
};

// Performs the actions one by one on a real form over a scripted port, and after each one reads
// back what was written, shown, told in a box or refused.
class Runner {
public:
    // The form writes through `port_`, which can be made to fail, and is also given `inner_`
    // directly, the same object that lies under `port_`.
    Runner() : port_(inner_), form_(port_, qtText(window::kScriptFooter), inner_) {}

    // Returns 0 once the actions have been performed and the transcript is out, or 1 when the
    // window never shows or the output cannot be written. An action that is refused goes into the
    // transcript and does not end the run.
    int run(const std::vector<Action>& actions) {
        form_.load();
        form_.show();
        if (!QTest::qWaitForWindowExposed(&form_)) {
            std::cerr << "panel_script_runner: the window did not show\n";
            return 1;
        }
        // The first entry is taken before any action, so what loading the form wrote and showed is
        // not put down to the script's first line.
        std::cout << transcript_.start(step());
        for (const Action& action : actions) {
            // A refusal belongs to the action that met it; left in place, it would be repeated in
            // the steps that follow.
            refused_.clear();
            perform(action);
            std::cout << transcript_.after(action, step());
        }
        // A failed write to the output, such as to a full disk, may only come to light at the
        // flush.
        return std::cout.flush() ? 0 : 1;
    }

private:
    template <class Widget>
    Widget* control(Control control) {
        // `findChild` searches below the form and never returns the form itself, hence the case of
        // its own. The result is null when the control is not a `Widget`, so the type asked for
        // must fit the control.
        if (control == Control::Form1) {
            return qobject_cast<Widget*>(&form_);
        }
        return form_.findChild<Widget*>(qtText(window::nameOf(control)));
    }

    void perform(const Action& action) {
        switch (action.verb) {
            case window::Verb::Click:
                QTest::mouseClick(control<QPushButton>(action.control), Qt::LeftButton);
                break;
            case window::Verb::Select:
                select(control<panel::OneLineList>(action.control), action.number);
                break;
            case window::Verb::Arrow:
            case window::Verb::Page:
                clickBar(control<QScrollBar>(action.control), action);
                break;
            // With tracking off, a bar keeps its old value while the slider is held down and takes
            // the new position on release. The position is first bounded to the bar's range.
            case window::Verb::Drag: {
                auto* bar = control<QScrollBar>(action.control);
                bar->setSliderDown(true);
                bar->setSliderPosition(action.number);
                bar->setSliderDown(false);  // the release: the one change of a drag
                break;
            }
            case window::Verb::Key: {
                auto* bar = control<QScrollBar>(action.control);
                bar->setFocus();
                QTest::keyClick(bar, panel::keyOf(action.key));
                break;
            }
            case window::Verb::Tune:
                tune(action);
                break;
            // With the old text selected, the first character typed replaces it; an empty text
            // types nothing and leaves the box as it was. Nothing is confirmed here: Enter, Escape
            // and Leave are actions of their own.
            case window::Verb::Type: {
                auto* box = control<QLineEdit>(action.control);
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, qtText(action.text));
                break;
            }
            case window::Verb::Enter:
            case window::Verb::Escape:
            case window::Verb::Leave: {
                form_.activateWindow();  // focus moves, and is told, only in the active window
                if (!QTest::qWaitForWindowActive(&form_)) {
                    std::cerr << "panel_script_runner: the window did not become active\n";
                }
                auto* focused = control<QWidget>(action.control);
                focused->setFocus();
                // Leave is the Tab key, which moves the focus on to another control, so the box
                // sees its focus go as it would under an operator's hands.
                QTest::keyClick(focused, action.verb == window::Verb::Enter    ? Qt::Key_Return
                                         : action.verb == window::Verb::Escape ? Qt::Key_Escape
                                                                               : Qt::Key_Tab);
                break;
            }
            case window::Verb::PortFails:
            case window::Verb::PortWorks:
                port_.setFailing(action.verb == window::Verb::PortFails);
                break;
        }
        // Runs after each verb, also after a tune that gave up early, so that the step read next
        // includes a dialog that was only queued.
        settle();
    }

    // A negative position means no selection. Otherwise the item is scrolled into view first,
    // since the rectangle of an item out of view lies outside the viewport and the click would
    // miss it.
    static void select(panel::OneLineList* list, int position) {
        if (position < 0) {
            list->clearSelection();
            return;
        }
        QListWidgetItem* item = list->item(position);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    // The verb chooses arrow or groove and the direction chooses the side: Page with Down clicks
    // the groove beyond the thumb (`AddPage`), Arrow with Left clicks the arrow at the minimum end
    // (`SubLine`).
    static void clickBar(QScrollBar* bar, const Action& action) {
        const bool towardsMaximum =
            action.direction == window::Direction::Right || action.direction == window::Direction::Down;
        const QStyle::SubControl part =
            action.verb == window::Verb::Arrow
                ? (towardsMaximum ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine)
                : (towardsMaximum ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage);
        QTest::mouseClick(bar, Qt::LeftButton, {}, panel::testing::centreOf(bar, part));
    }

    // Tunes through the dialog that Ctrl+G opens. A failure is not returned but left in
    // `refused_`, from where `step()` copies it into the transcript.
    void tune(const Action& action) {
        form_.activateWindow();  // as the desktop does once a dialog has closed
        const bool active = QTest::qWaitForWindowActive(&form_);
        QTest::keyClick(&form_, Qt::Key_G, Qt::ControlModifier);
        auto* dialog = form_.findChild<panel::TuneDialog*>();
        if (!active || dialog == nullptr) {
            refused_ = "the dialog did not open";
            return;
        }
        if (action.unit == window::TuneUnit::Ratio) {
            QTest::mouseClick(dialog->findChild<QRadioButton*>("optRatio"), Qt::LeftButton);
        }
        auto* box = dialog->findChild<QLineEdit*>("txtTune");
        box->selectAll();
        // Delete empties the box even when the action's text is empty; selecting alone would leave
        // the old number there to be accepted by Enter.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, qtText(action.text));
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
        // An accepted dialog may already be deleted, so the pointer is compared with what the form
        // still holds before it is used. A dialog still open means the number was refused; its
        // message has to be read before Escape closes it.
        if (form_.findChild<panel::TuneDialog*>() == dialog && dialog->isVisible()) {
            refused_ = dialog->findChild<QLabel*>("lblProblem")->text().toStdString();
            QTest::keyClick(box, Qt::Key_Escape);
        }
    }

    // Lets a queued dialog open and be closed, and a closed dialog go away.
    static void settle() {
        // About 50 ms in all, ten periods of the 5 ms poll in `DialogCloser`, which leaves time
        // for a box that opens late.
        for (int round = 0; round < 5; ++round) {
            QTest::qWait(10);
        }
    }

    // The call at the end must be qualified, as the plain name would find this method and not the
    // fixture's function.
    std::string shownText(const window::ControlDescription& description) {
        QWidget* widget = control<QWidget>(description.control);
        if (auto* bar = qobject_cast<QScrollBar*>(widget)) return std::to_string(bar->value());
        if (auto* list = qobject_cast<panel::OneLineList*>(widget)) return std::to_string(list->selectedPosition());
        if (description.control == Control::Form1) return widget->windowTitle().toStdString();
        return panel::testing::shownText(widget).toStdString();
    }

    // Reading a step uses it up: the port's writes and the boxes' texts are taken out of their
    // stores. Call it once for each transcript entry, or the second call finds them empty.
    window::Step step() {
        window::Step step{port_.takeWrites(), {}, dialogs_.take(), refused_};
        for (const window::ControlDescription& description : window::kControls) {
            step.shown[static_cast<std::size_t>(description.control)] = shownText(description);
        }
        return step;
    }

    // Members are built in this order and destroyed in reverse, so the form, which refers to both
    // ports, is built after them and gone before them.
    saa1057::RecordingPort inner_;
    window::ScriptedPort port_;
    panel::Form1 form_;
    DialogCloser dialogs_;
    window::Transcript transcript_;
    std::string refused_;
};

}  // namespace

int main(int argc, char** argv) {
    // The platform is read when `QApplication` is constructed, so it must be set before that. One
    // already set by the caller is kept, for instance to watch the run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    // Fixes how numbers are written and read, so the transcript does not vary with the machine's
    // locale; it has to come before the form is built.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (argc != 2) {
        std::cerr << "usage: panel_script_runner SCRIPT\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::stringstream script;
    script << file.rdbuf();
    // Catches a file that did not open. An empty one passes, because inserting nothing marks
    // `script` as failed and not `file`.
    if (!file) {
        std::cerr << "panel_script_runner: cannot read " << argv[1] << "\n";
        return 2;
    }
    try {
        // The whole script is parsed before `run` begins, so a bad line anywhere means that no
        // action is performed and no transcript printed.
        return Runner().run(window::readScript(script.str()));
    } catch (const window::ScriptError& error) {
        std::cerr << argv[1] << ": " << error.what() << "\n";
        return 2;
    }
}
