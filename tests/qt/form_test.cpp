// Both Qt windows put every control where the window layer's tables say: its kind, caption,
// place and size, its frame, and the keyboard order.
#include "qt/form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <string>
#include <vector>

#include "qt/gauge.h"
#include "qt/list_editor.h"
#include "qt/main_window.h"
#include "window/layout.h"

namespace zanver::qt::testing {
namespace {

using window::ControlKind;

bool has_kind(const QWidget& widget, ControlKind kind) {
    switch (kind) {
    case ControlKind::push_button: return qobject_cast<const QPushButton*>(&widget) != nullptr;
    case ControlKind::check_box: return qobject_cast<const QCheckBox*>(&widget) != nullptr;
    case ControlKind::field: return qobject_cast<const QLineEdit*>(&widget) != nullptr;
    case ControlKind::label:
    case ControlKind::status:
    case ControlKind::link: return qobject_cast<const QLabel*>(&widget) != nullptr;
    case ControlKind::frame: return qobject_cast<const QGroupBox*>(&widget) != nullptr;
    case ControlKind::picker: return qobject_cast<const QToolButton*>(&widget) != nullptr;
    case ControlKind::gauge: return qobject_cast<const Gauge*>(&widget) != nullptr;
    case ControlKind::table: return qobject_cast<const QTableWidget*>(&widget) != nullptr;
    }
    return false;
}

QString caption_of(const QWidget& widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    return {};
}

// Checks every control of `form` in `window`, the list `list_widening` wider than its place.
void expect_built_as(const QWidget& window, const window::Form& form, int list_widening) {
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8(form.caption));
    EXPECT_EQ(window.size(), QSize(form.width, form.height));
    std::vector<QString> keyboard_order;
    for (const window::Control& control : form.controls) {
        SCOPED_TRACE(control.name);
        const auto* widget = window.findChild<QWidget*>(QString::fromLatin1(control.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(has_kind(*widget, control.kind));
        if (*control.caption) {
            EXPECT_EQ(caption_of(*widget), QString::fromUtf8(control.caption));
        }
        const window::ControlPlace place = window::place_of(control, list_widening);
        const QRect shown(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        EXPECT_EQ(shown.topLeft(), QPoint(place.x, place.y));
        EXPECT_EQ(shown.height(), place.height);
        // The contact label is only as wide as the name it shows, within its room.
        if (control.kind == ControlKind::link) {
            EXPECT_GT(shown.width(), 0);
            EXPECT_LE(shown.width(), place.width);
        } else {
            EXPECT_EQ(shown.width(), place.width);
        }
        const QWidget* frame =
            control.frame ? window.findChild<QWidget*>(QString::fromLatin1(window::control_name(form, control.frame)))
                          : &window;
        EXPECT_EQ(widget->parentWidget(), frame);
        EXPECT_EQ(widget->isVisibleTo(&window), !control.hidden);
        if (!control.hidden && (widget->focusPolicy() & Qt::TabFocus)) keyboard_order.push_back(widget->objectName());
    }
    // Tab goes through the controls that take the focus in the table's order.
    const std::vector<QString> expected = keyboard_order;
    ASSERT_FALSE(expected.empty());
    const QWidget* first = window.findChild<QWidget*>(expected.front());
    std::vector<QString> chained{first->objectName()};
    for (const QWidget* next = first->nextInFocusChain(); next != first; next = next->nextInFocusChain())
        if (next->isVisibleTo(&window) && (next->focusPolicy() & Qt::TabFocus) && next != &window)
            chained.push_back(next->objectName());
    EXPECT_EQ(chained, expected);
}

TEST(Layout, MainWindowPutsEveryControlWhereItsTableSays) {
    MainWindow window;
    expect_built_as(window, window::main_form(), 0);
    // The program's name and version come from the build.
    const auto* program = window.findChild<QLabel*>(QStringLiteral("program_label"));
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->text(), QStringLiteral("Программа: zanver v1.0"));
}

TEST(Layout, EditorPutsEveryControlWhereItsTableSaysBesideAListAsWideAsItsColumns) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ListEditor editor(nullptr, Dialect::ipp, QDir::toNativeSeparators(folder.path()) + QDir::separator());
    const auto* list = editor.findChild<QTableWidget*>(QStringLiteral("Spisok"));
    ASSERT_NE(list, nullptr);
    // The list fits its two columns and its scroll bar exactly, in whatever style.
    const int natural = 2 * list->frameWidth() + window::editor_find_column_width +
                        window::editor_replace_column_width + list->verticalScrollBar()->sizeHint().width();
    EXPECT_EQ(list->width(), natural);
    int place_width = 0;
    for (const window::Control& control : window::editor_form().controls)
        if (control.kind == ControlKind::table) place_width = control.place.width;
    expect_built_as(editor, window::editor_form(), natural - place_width);
    // The buttons keep their right margin, whatever the list's width.
    const auto* close = editor.findChild<QPushButton*>(QStringLiteral("Zakrit"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(editor.width() - close->geometry().right() - 1, 8);
}

}  // namespace
}  // namespace zanver::qt::testing
