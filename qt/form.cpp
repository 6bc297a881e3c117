/*
 * Builds a window's widgets from a form table. Each control becomes a Qt widget of its kind,
 * parented to its frame or to the window, and is recorded under its id. Every widget is then
 * placed and chained for Tab focus. Frames are made in a first pass so that framed controls can
 * find their parent. Geometry comes from place_of, with a widening taken from the table widget's
 * size hint, and is made relative to the frame's place.
 */
#include "qt/form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "qt/gauge.h"

namespace zanver::qt {

namespace {

// Makes the bare widget for one control; the caller names, hides and places it. Returns null only
// for a kind the switch does not cover.
QWidget* make_widget(const window::Control& control, QWidget* parent,
                     const std::function<QWidget*(QWidget*)>& make_table) {
    using enum window::ControlKind;
    const QString caption = QString::fromUtf8(control.caption);
    switch (control.kind) {
    case push_button: {
        auto* button = new QPushButton(caption, parent);
        // No button is the default: Enter presses only the focused one.
        button->setAutoDefault(false);
        button->setDefault(false);
        // A hidden button keeps out of the Tab chain built at the end of build_form.
        if (control.hidden) button->setFocusPolicy(Qt::NoFocus);
        return button;
    }
    case check_box: return new QCheckBox(caption, parent);
    case field: return new QLineEdit(parent);
    case label: return new QLabel(caption, parent);
    case status: {
        auto* text = new QLabel(caption, parent);
        text->setAlignment(Qt::AlignCenter);
        return text;
    }
    case link: {
        auto* text = new QLabel(caption, parent);
        text->setCursor(Qt::PointingHandCursor);
        return text;
    }
    case frame: {
        auto* box = new QGroupBox(caption, parent);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    }
    case picker: {
        auto* button = new QToolButton(parent);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        return button;
    }
    case gauge: return new Gauge(parent);
    case table: return make_table(parent);
    }
    return nullptr;
}

}  // namespace

BuiltForm build_form(QWidget& window, const window::Form& form, const std::function<QWidget*(QWidget*)>& make_table) {
    window.setWindowTitle(QString::fromUtf8(form.caption));
    window.setFixedSize(form.width, form.height);
    BuiltForm built;
    const auto make = [&](const window::Control& control) {
        // A frame id of 0 means the window. Otherwise at() throws when the frame has not been
        // made, which is why frames are built first.
        QWidget* parent = control.frame ? built.widgets_.at(control.frame) : &window;
        QWidget* widget = make_widget(control, parent, make_table);
        widget->setObjectName(QString::fromLatin1(control.name));
        if (control.hidden) widget->setVisible(false);
        built.widgets_[control.id] = widget;
    };
    // The frames first, so that what they frame can be their children.
    for (const window::Control& control : form.controls)
        if (control.kind == window::ControlKind::frame) make(control);
    for (const window::Control& control : form.controls)
        if (control.kind != window::ControlKind::frame) make(control);
    // A list is as wide as its columns, scroll bar and frame need (its size hint) in this style.
    int list_widening = 0;
    for (const window::Control& control : form.controls)
        if (control.kind == window::ControlKind::table)
            list_widening = built.widgets_.at(control.id)->sizeHint().width() - control.place.width;
    for (const window::Control& control : form.controls) {
        const window::ControlPlace place = window::place_of(control, list_widening);
        // The table's places are the window's; a framed control is placed within its frame.
        QPoint origin;
        // Frames are found by scanning the table. A control without a frame keeps the origin at
        // (0,0), so its place stays the window's.
        for (const window::Control& frame : form.controls)
            if (frame.id == control.frame) {
                const window::ControlPlace around = window::place_of(frame, list_widening);
                origin = QPoint(around.x, around.y);
            }
        built.widgets_.at(control.id)
            ->setGeometry(QRect(QPoint(place.x, place.y) - origin, QSize(place.width, place.height)));
    }
    QWidget* previous = nullptr;
    for (const window::Control& control : form.controls) {
        QWidget* widget = built.widgets_.at(control.id);
        // Only widgets that accept Tab focus are chained, in table order. Labels, frames and
        // pickers are skipped.
        if (!(widget->focusPolicy() & Qt::TabFocus)) continue;
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    return built;
}

}  // namespace zanver::qt
