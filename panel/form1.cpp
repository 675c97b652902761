#include "form1.hpp"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <iostream>

#include "frequency.hpp"

#include "accessibility.hpp"
#include "layout.hpp"
#include "one_line_list.hpp"
#include "scroll_bar.hpp"
#include "tune_dialog.hpp"

namespace panel {

using window::Control;
using window::ControlDescription;
using window::Kind;

namespace {

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

std::string localeSeparator() {
    return QLocale().decimalPoint().toStdString();
}

}  // namespace

QString frequencyText(std::int32_t iDiv) {
    return QString::fromStdString(saa1057::frequencyText(iDiv, localeSeparator()));
}

Form1::Form1(saa1057::PortAccess& port, const QString& footer, saa1057::Spinner& spinner, QWidget* parent)
    : QWidget(parent), model_(port, *this, footer.toStdString(), spinner, &std::cerr) {
    const ControlDescription& form = window::describe(Control::Form1);
    setObjectName(text(form.name));
    setWindowTitle(text(form.caption));
    resize(window::pixels(form.place.width), window::pixels(form.place.height));
    installFontStandIns();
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
    static_cast<QLabel*>(widget(Control::Label6))->setText(text(model_.footer().text));
    applyTabOrder();
    offerTuning(this, static_cast<QLineEdit*>(widget(Control::txtFM)),
                static_cast<QLineEdit*>(widget(Control::txtDiv)), [this] { return tuner().ratio(); },
                [this](std::int32_t ratio) { tuneTo(ratio); });
    describeControls(this);
}

QWidget* Form1::make(const ControlDescription& description) {
    QWidget* container = widget(description.container);
    const QString caption = text(description.caption);
    QWidget* made = nullptr;
    switch (description.kind) {
        case Kind::Window:
            break;
        case Kind::Frame:
            made = new QGroupBox(caption, container);
            break;
        case Kind::Label: {
            auto* label = new QLabel(caption, container);
            label->setWordWrap(description.traits.wraps);
            made = label;
            break;
        }
        case Kind::TextBox: {
            auto* box = new QLineEdit(container);
            if (description.traits.rightAligned) {
                box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            made = box;
            break;
        }
        case Kind::HorizontalScrollBar:
        case Kind::VerticalScrollBar: {
            auto* bar = new ScrollBar(
                description.kind == Kind::HorizontalScrollBar ? Qt::Horizontal : Qt::Vertical, container);
            const window::Bar& range = *description.traits.bar;
            bar->setRange(range.range.lowest, range.range.highest);
            bar->setSingleStep(range.arrowStep);
            bar->setPageStep(range.pageStep);
            bar->setValue(range.start);
            bar->setTracking(false);  // a dragged thumb changes the value once, when released
            bar->setFocusPolicy(Qt::StrongFocus);
            made = bar;
            break;
        }
        case Kind::PushButton:
            made = new QPushButton(caption, container);
            break;
        case Kind::ListBox: {
            auto* list = new OneLineList(container);
            for (const std::string_view item : window::items(description.control)) {
                list->addItem(text(item));
            }
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setFocusPolicy(Qt::StrongFocus);
            made = list;
            break;
        }
    }
    made->setObjectName(text(description.name));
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
        box->setText(text(shown));
    } else if (auto* label = qobject_cast<QLabel*>(target)) {
        label->setText(text(shown));
    }
}

void Form1::showValue(Control bar, std::int32_t value) {
    auto* scrollBar = static_cast<QScrollBar*>(widget(bar));
    const QSignalBlocker quiet(scrollBar);  // the behaviour runs the handler itself
    scrollBar->setValue(value);
}

void Form1::showFooter(const window::Footer& footer) {
    auto* label = static_cast<QLabel*>(widget(Control::Label6));
    label->setToolTip(text(footer.toolTip));
    if (!footer.notSent) {
        label->setText(text(footer.text));
        label->setPalette(QPalette());  // back to the window's own colours
        label->setAutoFillBackground(false);
        return;
    }
    label->setText(
        label->fontMetrics().elidedText(text(footer.text), Qt::ElideRight, label->contentsRect().width()));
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
        [this, shown = text(message)] {
            QMessageBox::warning(this, kCaption, shown);
            model_.dialogClosed();
        },
        Qt::QueuedConnection);
}

std::string Form1::decimalSeparator() const {
    return localeSeparator();
}

}  // namespace panel
