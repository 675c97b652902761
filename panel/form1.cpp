#include "form1.hpp"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QWheelEvent>
#include <algorithm>
#include <iostream>

#include "accessibility.hpp"
#include "frame_box.hpp"
#include "frequency.hpp"
#include "layout.hpp"
#include "one_line_list.hpp"
#include "plain_text.hpp"
#include "scroll_bar.hpp"
#include "spoken.hpp"
#include "sweep_dialog.hpp"
#include "tune_dialog.hpp"

namespace panel {

using window::Control;
using window::ControlDescription;
using window::Kind;

std::string localeSeparator() {
    return QLocale().decimalPoint().toStdString();
}

namespace {

QWidget* makeFrame(const ControlDescription& description, QWidget* container) {
    return new FrameBox(qtText(description.caption), container);
}

QWidget* makeLabel(const ControlDescription& description, QWidget* container) {
    auto* label = new QLabel(qtText(description.caption), container);
    label->setTextFormat(Qt::PlainText);  // the footer shows a port's message, with its device's name
    label->setWordWrap(description.traits.wraps);
    return label;
}

QWidget* makeTextBox(const ControlDescription& description, QWidget* container) {
    auto* box = new QLineEdit(container);
    box->setReadOnly(!description.traits.tunes);
    if (description.traits.rightAligned) {
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return box;
}

QWidget* makeScrollBar(const ControlDescription& description, QWidget* container) {
    auto* bar = new ScrollBar(description.kind == Kind::HorizontalScrollBar ? Qt::Horizontal : Qt::Vertical, container);
    const window::Bar& steps = *description.traits.bar;
    bar->setRange(steps.range.lowest, steps.range.highest);
    bar->setSingleStep(steps.arrowStep);
    bar->setPageStep(steps.pageStep);
    bar->setValue(steps.start);
    bar->setTracking(false);  // a dragged thumb changes the value once, when released
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

// Its Alt letter underlined, as in the dialogs and on Windows: Qt makes it the button's shortcut.
QWidget* makePushButton(const ControlDescription& description, QWidget* container) {
    return new QPushButton(qtText(window::drawnWithMnemonic(description.caption)), container);
}

QWidget* makeListBox(const ControlDescription& description, QWidget* container) {
    auto* list = new OneLineList(container);
    for (const std::string_view item : window::items(description.control)) {
        list->addItem(qtText(item));
    }
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFocusPolicy(Qt::StrongFocus);
    return list;
}

// Where Qt's reason for a focus change sent the focus.
window::FocusTo focusTo(Qt::FocusReason reason) {
    switch (reason) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
            return window::FocusTo::AnotherControl;
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
            return window::FocusTo::Menu;
        default:
            return window::FocusTo::Elsewhere;
    }
}

using Maker = QWidget* (*)(const ControlDescription&, QWidget*);

// The Qt widget of each kind of control (the window itself is the form).
constexpr std::pair<Kind, Maker> kMakers[] = {
    {Kind::Frame, makeFrame},
    {Kind::Label, makeLabel},
    {Kind::TextBox, makeTextBox},
    {Kind::HorizontalScrollBar, makeScrollBar},
    {Kind::VerticalScrollBar, makeScrollBar},
    {Kind::PushButton, makePushButton},
    {Kind::ListBox, makeListBox},
};

}  // namespace

QString frequencyText(std::int32_t iDiv, const saa1057::Grid& grid) {
    return QString::fromStdString(saa1057::frequencyText(iDiv, grid, localeSeparator()));
}

Form1::Form1(saa1057::PortAccess& port, const QString& footer, saa1057::Spinner& spinner, QWidget* parent)
    : QWidget(parent), model_(port, *this, footer.toStdString(), spinner, &std::cerr) {
    const ControlDescription& form = window::describe(Control::Form1);
    setObjectName(qtText(form.name));
    setWindowTitle(qtText(form.caption));
    const QSize client(window::pixels(form.place.width), window::pixels(form.place.height));
    resize(client);
    setMinimumSize(client);
    setFont(fontOf(window::kWindowFont));
    widgets_[static_cast<std::size_t>(Control::Form1)] = this;
    for (const ControlDescription& description : window::kControls) {
        if (description.control != Control::Form1) {
            QWidget* made = make(description);
            widgets_[static_cast<std::size_t>(description.control)] = made;
            applyLooks(made, description);
            wire(made, description);
        }
    }
    static_cast<QLabel*>(widget(Control::Label6))->setText(qtText(model_.footer().text));
    applyTabOrder();
    std::vector<std::pair<QLineEdit*, Control>> boxes;
    for (const ControlDescription& description : window::kControls) {
        if (description.traits.tunes) {
            boxes.emplace_back(static_cast<QLineEdit*>(widget(description.control)), description.control);
        }
    }
    offerTuning(
        this, boxes, [this](TuneDialog::Unit unit) { return model_.presentTuning(unit); },
        [this](TuneDialog::Unit unit, const std::string& typed) { return model_.tune(unit, typed); },
        [this] { openSweep(); });
    sweepTimer_.setSingleShot(true);
    sweepTimer_.setTimerType(Qt::PreciseTimer);
    connect(&sweepTimer_, &QTimer::timeout, this, [this] { model_.sweepDue(); });
    describeControls(this);
}

QWidget* Form1::make(const ControlDescription& description) {
    const auto* maker = std::find_if(std::begin(kMakers), std::end(kMakers),
                                     [&description](const auto& row) { return row.first == description.kind; });
    QWidget* made = maker->second(description, widget(description.container));
    made->setObjectName(qtText(description.name));
    made->setGeometry(geometryOf(description.control));
    return made;
}

void Form1::applyLooks(QWidget* made, const ControlDescription& description) {
    if (description.traits.font) {
        made->setFont(fontOf(*description.traits.font));
    }
    if (description.traits.colours) {
        made->setPalette(withColours(made->palette(), *description.traits.colours));
    }
}

void Form1::wire(QWidget* made, const ControlDescription& description) {
    const Control control = description.control;
    if (auto* bar = qobject_cast<QScrollBar*>(made)) {
        connect(bar, &QScrollBar::valueChanged, this, [this, control](int value) { model_.changed(control, value); });
    } else if (auto* button = qobject_cast<QPushButton*>(made)) {
        connect(button, &QPushButton::clicked, this, [this, control] { model_.clicked(control); });
    } else if (auto* list = qobject_cast<OneLineList*>(made)) {
        connect(list, &QListWidget::itemSelectionChanged, this,
                [this, control, list] { model_.selected(control, list->selectedPosition()); });
    }
    made->installEventFilter(this);  // Enter, Escape, leaving a box, the wheel over a bar
}

// Forwards the keys and the focus changes the behaviour decides on; the rest stays the control's.
bool Form1::eventFilter(QObject* watched, QEvent* event) {
    const auto found = std::find(widgets_.begin(), widgets_.end(), watched);
    if (found == widgets_.end()) {
        return QWidget::eventFilter(watched, event);
    }
    const auto control = static_cast<Control>(found - widgets_.begin());
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter || key == Qt::Key_Escape) {
            return model_.pressed(enter ? window::Key::Enter : window::Key::Escape, control,
                                  box != nullptr ? box->text().toStdString() : std::string());
        }
    } else if (event->type() == QEvent::Shortcut && qobject_cast<QPushButton*>(watched) != nullptr) {
        // A button's Alt letter takes the focus first, as a click does, so a box being typed in is
        // left before the button acts.
        static_cast<QWidget*>(watched)->setFocus(Qt::ShortcutFocusReason);
    } else if (event->type() == QEvent::FocusOut && box != nullptr) {
        model_.focusLeft(control, focusTo(static_cast<QFocusEvent*>(event)->reason()));
    } else if (event->type() == QEvent::Wheel && qobject_cast<QScrollBar*>(watched) != nullptr) {
        model_.wheeled(control, static_cast<QWheelEvent*>(event)->angleDelta().y(), QApplication::wheelScrollLines());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A key that no control took, or one sent to the window itself.
void Form1::keyPressEvent(QKeyEvent* event) {
    if (!eventFilter(this, event)) {
        QWidget::keyPressEvent(event);
    }
}

void Form1::applyTabOrder() {
    QWidget* previous = nullptr;
    for (const Control control : window::kTabOrder) {
        if (previous != nullptr) {
            setTabOrder(previous, widget(control));
        }
        previous = widget(control);
    }
    widget(window::kTabOrder.front())->setFocus();
}

void Form1::showText(Control control, std::string_view shown) {
    QWidget* target = widget(control);
    if (auto* box = qobject_cast<QLineEdit*>(target)) {
        box->setText(qtText(shown));
    } else if (auto* label = qobject_cast<QLabel*>(target)) {
        label->setText(qtText(shown));
    }
}

void Form1::showValue(Control bar, std::int32_t value) {
    auto* scrollBar = static_cast<QScrollBar*>(widget(bar));
    const QSignalBlocker quiet(scrollBar);  // the behaviour runs the handler itself
    scrollBar->setValue(value);
}

void Form1::showFooter(const window::Footer& footer) {
    auto* label = static_cast<QLabel*>(widget(Control::Label6));
    label->setToolTip(plainToolTip(qtText(footer.toolTip)));
    if (!footer.notSent) {
        label->setText(qtText(footer.text));
        label->setPalette(QPalette());  // back to the window's own colours
        label->setAutoFillBackground(false);
        return;
    }
    label->setText(label->fontMetrics().elidedText(qtText(footer.text), Qt::ElideRight, label->contentsRect().width()));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colourOf(window::kNotSentColours.text));
    palette.setColor(QPalette::Window, colourOf(window::kNotSentColours.background));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

void Form1::letGo(Control bar) {
    static_cast<ScrollBar*>(widget(bar))->letGo();
}

void Form1::showDialogLater(std::string_view message) {
    QMetaObject::invokeMethod(
        this,
        [this, shown = qtText(message)] {
            showMessage(this, QMessageBox::Warning, shown);
            model_.dialogClosed();
        },
        Qt::QueuedConnection);
}

std::string Form1::decimalSeparator() const {
    return localeSeparator();
}

void Form1::openSweep() {
    if (sweepDialog_ == nullptr) {
        sweepDialog_ = new SweepDialog([this](saa1057::SweepPlan plan) { model_.startSweep(std::move(plan), *this); },
                                       [this] { model_.stopSweep(); }, [this] { return tuner().chipGrid(); }, this);
        placeBesidePanel(*this, *sweepDialog_);  // never over the slider and the displays
    }
    sweepDialog_->show();
    sweepDialog_->raise();
    sweepDialog_->activateWindow();
}

void Form1::wakeAt(saa1057::SweepClock::time_point due) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - saa1057::SweepClock::now());
    sweepTimer_.start(std::max(wait, std::chrono::milliseconds(0)));
}

void Form1::cancelWake() {
    sweepTimer_.stop();
}

void Form1::showSweep(std::string_view line, bool running) {
    if (sweepDialog_ != nullptr) {
        sweepDialog_->showSweep(line, running);
    }
}

}  // namespace panel
