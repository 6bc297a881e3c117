// The list editor, opened by the main window's "ipp" button and driven inside its modal
// loop: add, change, replace, delete, save, close.
#include "win32/list_editor.h"

#include <commctrl.h>

#include <functional>
#include <thread>

#include "tests/win32/window_fixture.h"

namespace zanver::win32::testing {
namespace {

using namespace editor_ids;

class EditorTest : public WinTest {
protected:
    // Opens the ipp editor from the main window and runs `drive` inside it; the editor
    // has closed when this returns.
    void edit(const std::function<void(ListEditor&)>& drive) {
        if (!window) open();
        bool driven = false;
        window->drive_editors([&](ListEditor& editor) {
            driven = true;
            drive(editor);
        });
        click(item(main_ids::red_spisok_ipp));
        window->drive_editors(nullptr);
        EXPECT_TRUE(driven);
        EXPECT_TRUE(IsWindowEnabled(window->hwnd()));  // the owner is usable again
    }
    std::string list_file() const { return test::read_bytes(program.path() / "ippmain.txt"); }
};

// The table's rows as the ListView shows them, "find=replace", without the blank rows it
// may hold after the entries (so that a row near the end can be scrolled to the top).
std::vector<std::string> shown_rows(HWND list) {
    std::vector<std::string> rows;
    const int count = ListView_GetItemCount(list);
    for (int row = 0; row < count; ++row) {
        wchar_t find[256] = {};
        wchar_t replace[256] = {};
        ListView_GetItemText(list, row, 0, find, 256);
        ListView_GetItemText(list, row, 1, replace, 256);
        rows.push_back(utf8_from_wide(find) + "=" + utf8_from_wide(replace));
    }
    while (!rows.empty() && rows.back() == "=") rows.pop_back();
    return rows;
}

int selected_item(HWND list) { return ListView_GetNextItem(list, -1, LVNI_SELECTED); }

// Mouse clicks as the system queues them, on the table's row `row` (1 for the first entry).
void click_row(HWND list, int row, bool twice = false) {
    RECT place{};
    ListView_GetItemRect(list, row - 1, &place, LVIR_LABEL);
    const LPARAM at = MAKELPARAM(place.left + 3, (place.top + place.bottom) / 2);
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(list, WM_LBUTTONUP, 0, at);
    if (twice) {
        PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        PostMessageW(list, WM_LBUTTONUP, 0, at);
    }
    drain_messages();
}

void add(ListEditor& editor, const wchar_t* find, const wchar_t* replace) {
    type(editor.control(ipp_vv), find);
    type(editor.control(bis_vv), replace);
    click(editor.control(Dobavit));
}

bool enabled(ListEditor& editor, int id) { return IsWindowEnabled(editor.control(id)) != FALSE; }

TEST_F(EditorTest, FourEntriesSavedByCloseGoLongestFirst) {
    test::write_bytes(program.path() / "ippmain.txt", "");
    edit([&](ListEditor& editor) {
        HWND list = editor.control(Spisok);
        EXPECT_FALSE(enabled(editor, save_spisok));
        add(editor, L"a", L"1");
        add(editor, L"abcdefg", L"2");
        add(editor, L"abc", L"3");
        EXPECT_FALSE(enabled(editor, save_spisok));  // three entries: not yet
        add(editor, L"ab", L"4");
        EXPECT_TRUE(enabled(editor, save_spisok));
        EXPECT_EQ(shown_rows(list), (std::vector<std::string>{"a=1", "abcdefg=2", "abc=3", "ab=4"}));
        // Added entries empty the fields and give the find field the focus.
        EXPECT_EQ(text_of(editor.control(ipp_vv)), "");
        EXPECT_EQ(text_of(editor.control(bis_vv)), "");
        EXPECT_EQ(GetFocus(), editor.control(ipp_vv));
        click(editor.control(Zakrit));
        EXPECT_FALSE(editor.handle_messages());  // closed
    });
    EXPECT_EQ(list_file(), "abcdefg\t\t\t\t2\r\nabc\t\t\t\t\t3\r\nab\t\t\t\t\t4\r\na\t\t\t\t\t1\r\n");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(EditorTest, SaveShowsTheNewOrderAndThreeEntriesCloseWithoutSaving) {
    test::write_bytes(program.path() / "ippmain.txt", "");
    edit([&](ListEditor& editor) {
        add(editor, L"a", L"1");
        add(editor, L"abc", L"3");
        add(editor, L"ab", L"2");
        click(editor.control(Zakrit));
        EXPECT_FALSE(editor.handle_messages());  // closed
    });
    EXPECT_EQ(list_file(), "");
    edit([&](ListEditor& editor) {
        add(editor, L"a", L"1");
        add(editor, L"abc", L"3");
        add(editor, L"ab", L"2");
        add(editor, L"abcd", L"4");
        click(editor.control(save_spisok));
        EXPECT_TRUE(editor.handle_messages());  // still open
        EXPECT_EQ(shown_rows(editor.control(Spisok)), (std::vector<std::string>{"abcd=4", "abc=3", "ab=2", "a=1"}));
        click(editor.control(Zakrit));
    });
    EXPECT_EQ(list_file(), "abcd\t\t\t\t\t4\r\nabc\t\t\t\t\t3\r\nab\t\t\t\t\t2\r\na\t\t\t\t\t1\r\n");
}

TEST_F(EditorTest, ChangeReplaceAndDeleteActOnTheSelectedRow) {
    test::write_bytes(program.path() / "ippmain.txt", "one\t\t\t\t\t1\r\ntwo\t\t\t\t\t2\r\nthree\t\t\t\t\t3\r\n");
    edit([&](ListEditor& editor) {
        HWND list = editor.control(Spisok);
        EXPECT_EQ(selected_item(list), 0);  // row 1 when the dialog opens
        // Double click: the entry into the fields.
        click_row(list, 2, true);
        EXPECT_EQ(selected_item(list), 1);
        EXPECT_EQ(text_of(editor.control(ipp_vv)), "two");
        EXPECT_EQ(text_of(editor.control(bis_vv)), "2");
        EXPECT_TRUE(enabled(editor, Zamenit));
        // Replace updates it in place.
        type(editor.control(bis_vv), L"22");
        click(editor.control(Zamenit));
        EXPECT_EQ(shown_rows(list), (std::vector<std::string>{"one=1", "two=22", "three=3"}));
        EXPECT_EQ(text_of(editor.control(ipp_vv)), "");
        // Add appends, whatever row is selected.
        add(editor, L"four", L"4");
        EXPECT_EQ(shown_rows(list), (std::vector<std::string>{"one=1", "two=22", "three=3", "four=4"}));
        // Delete: the same row now holds the next entry.
        click_row(list, 2);
        click(editor.control(Udalit));
        EXPECT_EQ(shown_rows(list), (std::vector<std::string>{"one=1", "three=3", "four=4"}));
        EXPECT_EQ(selected_item(list), 1);
        // The last entry: the selection moves to the new last row.
        click_row(list, 3);
        click(editor.control(Udalit));
        EXPECT_EQ(selected_item(list), 1);
        click(editor.control(Udalit));
        click(editor.control(Udalit));
        EXPECT_TRUE(shown_rows(list).empty());
        // No entries: nothing selected, the headings stay.
        EXPECT_FALSE(enabled(editor, Zamenit));
        EXPECT_FALSE(enabled(editor, Udalit));
        EXPECT_FALSE(enabled(editor, Izmen));
        EXPECT_EQ(editor.behaviour().rows().front().find, "ipp|Ruby");
        SendMessageW(editor.hwnd(), WM_CLOSE, 0, 0);
    });
}

// The colour the table shows in the middle of row `row`'s second column, away from its
// text, as it paints itself.
COLORREF row_colour(HWND list, int row) {
    RECT client{};
    GetClientRect(list, &client);
    RECT place{};
    ListView_GetSubItemRect(list, row - 1, 1, LVIR_BOUNDS, &place);
    HDC screen = GetDC(list);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, picture);
    SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
    const COLORREF colour = GetPixel(memory, place.right - 6, (place.top + place.bottom) / 2);
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(list, screen);
    return colour;
}

// The selected row stands out in the highlight colour also while a button or a field has
// the focus, as after each of the editor's actions; the other rows stay on the window colour.
TEST_F(EditorTest, TheSelectedRowShowsInTheHighlightColourWithOrWithoutTheFocus) {
    test::write_bytes(program.path() / "ippmain.txt", "one\t\t\t\t\t1\r\ntwo\t\t\t\t\t2\r\nthree\t\t\t\t\t3\r\n");
    edit([&](ListEditor& editor) {
        HWND list = editor.control(Spisok);
        const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        const COLORREF plain = GetSysColor(COLOR_WINDOW);
        ASSERT_NE(highlight, plain);
        const auto expect_only_selected = [&](const char* after) {
            const int selected = editor.behaviour().selected_row();
            EXPECT_NE(GetFocus(), list) << after;
            for (int row = 1; row < editor.behaviour().row_count(); ++row)
                EXPECT_EQ(row_colour(list, row), row == selected ? highlight : plain) << after << ", row " << row;
        };
        expect_only_selected("opening");  // the focus starts in ipp_vv
        click_row(list, 2);
        EXPECT_EQ(GetFocus(), list);
        EXPECT_EQ(row_colour(list, 2), highlight);
        EXPECT_EQ(row_colour(list, 1), plain);

        click_row(list, 2, true);  // the entry into the fields, the focus to ipp_vv
        expect_only_selected("double click");
        type(editor.control(bis_vv), L"22");
        SetFocus(editor.control(Zamenit));
        click(editor.control(Zamenit));
        expect_only_selected("Заменить");
        add(editor, L"four", L"4");
        SetFocus(editor.control(Dobavit));
        ListView_EnsureVisible(list, 0, FALSE);  // the new row went to the top: back to the first
        drain_messages();
        expect_only_selected("Добавить");
        click_row(list, 3);
        SetFocus(editor.control(Udalit));
        click(editor.control(Udalit));
        EXPECT_EQ(editor.behaviour().selected_row(), 3);
        expect_only_selected("Удалить");
        SendMessageW(editor.hwnd(), WM_CLOSE, 0, 0);
    });
}

TEST_F(EditorTest, CloseBoxDoesNotSaveAndEscapeDoesNothing) {
    test::write_bytes(program.path() / "ippmain.txt", "old\t\t\t\t\tx\r\n");
    edit([&](ListEditor& editor) {
        for (const wchar_t* find : {L"a", L"b", L"c", L"d"}) add(editor, find, L"1");
        EXPECT_TRUE(enabled(editor, save_spisok));
        press(VK_ESCAPE);
        EXPECT_TRUE(editor.handle_messages());  // still open
        // Enter on a field presses no button.
        SetFocus(editor.control(ipp_vv));
        press(VK_RETURN);
        EXPECT_TRUE(editor.handle_messages());  // still open
        SendMessageW(editor.hwnd(), WM_CLOSE, 0, 0);
        EXPECT_FALSE(editor.handle_messages());  // closed
    });
    EXPECT_EQ(list_file(), "old\t\t\t\t\tx\r\n");
}

// The editor's own modal loop, as the program runs it (not driven): a close box pressed
// while it waits for messages ends it, without saving, and the main window is usable again.
TEST_F(EditorTest, ItsOwnLoopEndsOnTheCloseBox) {
    test::write_bytes(program.path() / "ippmain.txt", "old\t\t\t\t\tx\r\n");
    open();
    bool posted = false;
    std::thread closer([&] {
        for (int wait = 0; wait < 1000 && !posted; ++wait) {
            if (HWND editor = FindWindowW(L"Tzanver_redupr", nullptr))
                posted = PostMessageW(editor, WM_CLOSE, 0, 0) != FALSE;
            else
                Sleep(10);
        }
    });
    click(item(main_ids::red_spisok_ipp));  // returns once the editor's loop has ended
    closer.join();
    EXPECT_TRUE(posted);
    EXPECT_EQ(FindWindowW(L"Tzanver_redupr", nullptr), nullptr);
    EXPECT_TRUE(IsWindowEnabled(window->hwnd()));
    EXPECT_EQ(list_file(), "old\t\t\t\t\tx\r\n");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(EditorTest, TextTheCodePageCannotHoldIsRefused) {
    test::write_bytes(program.path() / "ippmain.txt", "");
    edit([&](ListEditor& editor) {
        type(editor.control(ipp_vv), L"\u4E2D\u6587");
        type(editor.control(bis_vv), L"x");
        click(editor.control(Dobavit));
        const auto shown = boxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, MessageBoxes::Kind::plain);
        EXPECT_EQ(utf8_from_wide(shown[0].text), "Текст содержит символы, которые нельзя записать в файл списка.");
        EXPECT_TRUE(shown_rows(editor.control(Spisok)).empty());
        EXPECT_EQ(GetFocus(), editor.control(ipp_vv));
        click(editor.control(Zakrit));
    });
}

TEST_F(EditorTest, MissingListIsReportedAndTheEditorStaysOpenWithTheHeadings) {
    fs::remove(program.path() / "ippmain.txt");
    edit([&](ListEditor& editor) {
        const auto shown = boxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, MessageBoxes::Kind::error);
        EXPECT_EQ(utf8_from_wide(shown[0].text), "Cannot open file " + folder() + "ippmain.txt.");
        EXPECT_TRUE(shown_rows(editor.control(Spisok)).empty());
        add(editor, L"a", L"1");
        EXPECT_EQ(shown_rows(editor.control(Spisok)), std::vector<std::string>{"a=1"});
        click(editor.control(Zakrit));
    });
}

// The table's vertical scroll bar: always there, disabled while every row fits.
struct VerticalBar {
    bool shown;
    bool usable;
    int client_width;
};
VerticalBar vertical_bar(HWND list) {
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    GetScrollBarInfo(list, OBJID_VSCROLL, &bar);
    RECT client{};
    GetClientRect(list, &client);
    return {!(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE), !(bar.rgstate[0] & STATE_SYSTEM_UNAVAILABLE),
            static_cast<int>(client.right)};
}

TEST_F(EditorTest, TheTableKeepsItsVerticalScrollBarAlsoWhenTheRowsFit) {
    std::string many;
    for (int i = 0; i < 20; ++i) {
        many += 'e';
        many += std::to_string(i);
        many += "\t\t\t\t\tx\r\n";
    }
    for (const std::string& list_file : {std::string(), std::string("a\t\t\t\t\t1\r\n"), many}) {
        test::write_bytes(program.path() / "ippmain.txt", list_file);
        edit([&](ListEditor& editor) {
            HWND list = editor.control(Spisok);
            const bool rows_fit = ListView_GetItemCount(list) <= ListView_GetCountPerPage(list);
            EXPECT_EQ(rows_fit, list_file != many);
            RECT frame{};
            GetWindowRect(list, &frame);
            const int border = 2 * GetSystemMetrics(SM_CXEDGE);
            VerticalBar bar = vertical_bar(list);
            EXPECT_TRUE(bar.shown) << ListView_GetItemCount(list) << " rows";
            EXPECT_EQ(bar.usable, !rows_fit) << ListView_GetItemCount(list) << " rows";
            // The bar takes its room beside the rows in either case.
            EXPECT_EQ(bar.client_width, frame.right - frame.left - border - GetSystemMetrics(SM_CXVSCROLL));
            if (!rows_fit) {
                // Deleting entries until they fit leaves the bar there, disabled.
                ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                click_row(list, 1);
                while (ListView_GetItemCount(list) > 3) click(editor.control(Udalit));
                bar = vertical_bar(list);
                EXPECT_TRUE(bar.shown);
                EXPECT_FALSE(bar.usable);
            }
            click(editor.control(Zakrit));
        });
    }
}

// "Добавить" scrolls the new row to just below the headings, also at the end of the list
// and when every row would fit; the blank rows that takes are no entries.
TEST_F(EditorTest, AddScrollsTheNewRowToJustBelowTheHeadings) {
    std::string many;
    for (int i = 0; i < 30; ++i) {
        many += 'e';
        many += std::to_string(i);
        many += "\t\t\t\t\tx\r\n";
    }
    for (const std::string& list_file : {many, std::string("a\t\t\t\t\t1\r\nb\t\t\t\t\t2\r\n")}) {
        test::write_bytes(program.path() / "ippmain.txt", list_file);
        edit([&](ListEditor& editor) {
            HWND list = editor.control(Spisok);
            const int entries = static_cast<int>(shown_rows(list).size());
            EXPECT_EQ(ListView_GetTopIndex(list), 0);
            add(editor, L"added", L"y");
            EXPECT_EQ(ListView_GetTopIndex(list), entries);  // the new row, row entries + 1
            EXPECT_EQ(shown_rows(list).back(), "added=y");
            EXPECT_EQ(shown_rows(list).size(), static_cast<std::size_t>(entries + 1));
            add(editor, L"again", L"z");
            EXPECT_EQ(ListView_GetTopIndex(list), entries + 1);
            // The keys move the highlight over the entries only, never onto a blank row.
            SetFocus(list);
            for (const WPARAM key : {WPARAM{VK_END}, WPARAM{VK_DOWN}}) {
                PostMessageW(list, WM_KEYDOWN, key, 1);
                PostMessageW(list, WM_KEYUP, key, 1 | (3u << 30));
                drain_messages();
                EXPECT_EQ(selected_item(list), entries + 1) << "key " << key;
            }
            EXPECT_EQ(editor.behaviour().selected_row(), entries + 2);
            click(editor.control(Zakrit));
        });
    }
}

TEST_F(EditorTest, EditorHasItsCaptionSizeAndTable) {
    std::string many;
    for (int i = 0; i < 30; ++i) {
        // Built by appending (mingw's -Werror=restrict false positive on chained concatenation).
        many += 'e';
        many += std::to_string(i);
        many += "\t\t\t\t\tx\r\n";
    }
    test::write_bytes(program.path() / "ippmain.txt", many);
    edit([&](ListEditor& editor) {
        EXPECT_EQ(text_of(editor.hwnd()), "Редактор списка замен");
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(editor.hwnd(), GWL_STYLE));
        EXPECT_FALSE(style & WS_THICKFRAME);
        EXPECT_FALSE(style & WS_MINIMIZEBOX);
        EXPECT_FALSE(IsWindowEnabled(window->hwnd()));  // modal
        RECT client{};
        GetClientRect(editor.hwnd(), &client);
        const int dpi = GetDeviceCaps(GetDC(nullptr), LOGPIXELSX);
        EXPECT_EQ(client.right, MulDiv(400, dpi, 96));
        EXPECT_EQ(client.bottom, MulDiv(272, dpi, 96));
        HWND list = editor.control(Spisok);
        EXPECT_EQ(ListView_GetColumnWidth(list, 0), MulDiv(140, dpi, 96));
        EXPECT_EQ(ListView_GetColumnWidth(list, 1), MulDiv(139, dpi, 96));
        RECT row{};
        ASSERT_TRUE(ListView_GetItemRect(list, 0, &row, LVIR_BOUNDS));
        EXPECT_EQ(row.bottom - row.top, MulDiv(16, dpi, 96));
        EXPECT_TRUE(ListView_GetExtendedListViewStyle(list) & LVS_EX_GRIDLINES);
        const auto list_style = static_cast<DWORD>(GetWindowLongPtrW(list, GWL_STYLE));
        EXPECT_TRUE(list_style & WS_VSCROLL);  // more rows than it shows
        EXPECT_FALSE(list_style & LVS_EDITLABELS);
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)), sizeof font, &font);
        EXPECT_EQ(std::wstring(font.lfFaceName), L"Terminal");
        EXPECT_EQ(font.lfCharSet, OEM_CHARSET);
        EXPECT_TRUE((font.lfPitchAndFamily & 3) == FIXED_PITCH);
        for (int column = 0; column < 2; ++column) {
            wchar_t heading[32] = {};
            HDITEMW header_item{};
            header_item.mask = HDI_TEXT;
            header_item.pszText = heading;
            header_item.cchTextMax = 32;
            Header_GetItem(ListView_GetHeader(list), column, &header_item);
            EXPECT_EQ(std::wstring(heading), column == 0 ? L"ipp|Ruby" : L"bis");
        }
        wchar_t kind[16] = {};
        GetClassNameW(editor.control(GroupBox1), kind, 16);
        EXPECT_EQ(std::wstring(kind), L"Button");
        EXPECT_EQ(GetWindowLongPtrW(editor.control(GroupBox1), GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
        EXPECT_FALSE(IsWindowVisible(editor.control(Izmen)));
        EXPECT_EQ(text_of(editor.control(save_spisok)), "Сохранить");
        EXPECT_EQ(text_of(editor.control(Dobavit)), "Добавить");
        EXPECT_EQ(text_of(editor.control(Zamenit)), "Заменить");
        EXPECT_EQ(text_of(editor.control(Udalit)), "Удалить");
        EXPECT_EQ(text_of(editor.control(Zakrit)), "Закрыть");
        click(editor.control(Zakrit));
    });
}

}  // namespace
}  // namespace zanver::win32::testing
