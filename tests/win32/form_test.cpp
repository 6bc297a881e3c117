// Both Windows windows put every control where the window layer's tables say: its class,
// caption, place and size at the window's DPI, whether it is shown, and the keyboard order.
#include "win32/form.h"

#include <commctrl.h>

#include <vector>

#include "tests/win32/window_fixture.h"
#include "win32/dpi.h"
#include "win32/gauge.h"
#include "win32/list_editor.h"
#include "window/layout.h"

namespace zanver::win32::testing {
namespace {

using window::ControlKind;

std::wstring class_of(HWND control) {
    wchar_t name[64] = {};
    GetClassNameW(control, name, 64);
    return name;
}

std::wstring expected_class(ControlKind kind) {
    switch (kind) {
    case ControlKind::field: return L"Edit";
    case ControlKind::label:
    case ControlKind::status:
    case ControlKind::link: return L"Static";
    case ControlKind::gauge: return gauge::window_class();
    case ControlKind::table: return WC_LISTVIEWW;
    default: return L"Button";
    }
}

void expect_built_as(HWND window, const window::Form& form) {
    const UINT dpi = dpi::of(window);
    EXPECT_EQ(text_of(window), form.caption);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, dpi::scale(form.width, dpi));
    EXPECT_EQ(client.bottom, dpi::scale(form.height, dpi));
    for (const window::Control& control : form.controls) {
        SCOPED_TRACE(control.name);
        HWND item = GetDlgItem(window, control.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(_wcsicmp(class_of(item).c_str(), expected_class(control.kind).c_str()), 0);
        if (*control.caption) {
            EXPECT_EQ(text_of(item), control.caption);
        }
        RECT place{};
        GetWindowRect(item, &place);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
        EXPECT_EQ(place.left, dpi::scale(control.place.x, dpi));
        EXPECT_EQ(place.top, dpi::scale(control.place.y, dpi));
        EXPECT_EQ(place.bottom - place.top, dpi::scale(control.place.height, dpi));
        // The contact label is only as wide as the name it shows, within its room.
        if (control.kind == ControlKind::link) {
            EXPECT_GT(place.right - place.left, 0);
            EXPECT_LE(place.right - place.left, dpi::scale(control.place.width, dpi));
        } else {
            EXPECT_EQ(place.right - place.left, dpi::scale(control.place.width, dpi));
        }
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(item, GWL_STYLE));
        EXPECT_EQ((style & WS_VISIBLE) != 0, !control.hidden);
        if (control.hidden) {
            EXPECT_EQ(style & WS_TABSTOP, 0u);
        }
    }
    // The controls are made in the table's order: that is the order Tab goes in.
    std::vector<int> made;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        made.push_back(GetDlgCtrlID(child));
    std::vector<int> listed;
    for (const window::Control& control : form.controls) listed.push_back(control.id);
    EXPECT_EQ(made, listed);
}

TEST_F(WinTest, MainWindowPutsEveryControlWhereItsTableSays) {
    open();
    expect_built_as(window->hwnd(), window::main_form());
    // The program's name and version come from the build.
    EXPECT_EQ(text_of(item(main_ids::program_label)), "Программа: zanver v1.0");
}

TEST_F(WinTest, EditorPutsEveryControlWhereItsTableSays) {
    ListEditor editor(nullptr, Dialect::ipp, folder());
    expect_built_as(editor.hwnd(), window::editor_form());
    // Its list is as wide as its two columns and its scroll bar.
    HWND list = GetDlgItem(editor.hwnd(), editor_ids::Spisok);
    const UINT dpi = dpi::of(editor.hwnd());
    EXPECT_EQ(ListView_GetColumnWidth(list, 0), dpi::scale(window::editor_find_column_width, dpi));
    EXPECT_EQ(ListView_GetColumnWidth(list, 1), dpi::scale(window::editor_replace_column_width, dpi));
}

}  // namespace
}  // namespace zanver::win32::testing
