// Keyboard order and first focus of both windows, walked with Tab and Shift+Tab.
#include "tests/win32/window_fixture.h"
#include "win32/list_editor.h"

namespace zanver::win32::testing {
namespace {

// The controls the focus visits from `first` on, by Tab (or Shift+Tab), until it is back.
std::vector<HWND> walk(HWND first, bool backwards) {
    std::vector<HWND> visited{first};
    // At most 20 presses are made, so a cycle that never returns to `first` cannot hang the test.
    // The list then holds 21 entries and the comparison fails.
    for (int step = 0; step < 20; ++step) {
        press(VK_TAB, backwards);
        // The check comes before the push, so `first` appears only once, at the start.
        if (GetFocus() == first) break;
        visited.push_back(GetFocus());
    }
    return visited;
}

TEST_F(WinTest, MainWindowKeyboardOrderStartsOnRuby) {
    using namespace main_ids;
    open();
    const std::vector<HWND> order{item(red_spisok_ruby), item(ipp_bis_conv),   item(source_path), item(ssl_path),
                                  item(ruby_bis_conv),   item(red_spisok_ipp), item(otladka)};
    EXPECT_EQ(GetFocus(), order.front());
    EXPECT_EQ(walk(order.front(), false), order);
    std::vector<HWND> reversed{order.front()};
    // Shift+Tab goes round the same cycle from its other end. For {A, B, C} the backward walk is
    // {A, C, B}, and rend() - 1 keeps A out of the reversed tail.
    reversed.insert(reversed.end(), order.rbegin(), order.rend() - 1);
    EXPECT_EQ(walk(order.front(), true), reversed);
}

TEST_F(WinTest, EnterPressesOnlyTheFocusedButton) {
    using namespace main_ids;
    open();
    SetFocus(item(source_path));
    press(VK_RETURN);  // in a field: nothing
    EXPECT_TRUE(boxes().empty());
    SetFocus(item(ipp_bis_conv));
    press(VK_RETURN);
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    // The conversion button shows exactly one box, naming "ERROR" as the file it cannot open.
    EXPECT_EQ(shown[0].text, L"Cannot open file ERROR.");
}

TEST_F(WinTest, EditorKeyboardOrderStartsOnTheFindField) {
    using namespace editor_ids;
    // Four entries are needed for the save button to be enabled, so that every button takes part
    // in the Tab order.
    test::write_bytes(program.path() / "ippmain.txt",
                      "a\t\t\t\t\t1\r\nb\t\t\t\t\t2\r\nc\t\t\t\t\t3\r\nd\t\t\t\t\t4\r\n");
    open();
    std::vector<HWND> expected;
    std::vector<HWND> forwards;
    std::vector<HWND> backwards;
    HWND first_focus = nullptr;
    // This runs inside the editor's modal loop, which the click below opens. The results are
    // copied out because the checks come after the editor has closed.
    window->drive_editors([&](ListEditor& editor) {
        first_focus = GetFocus();
        // Every button enabled: four entries, one selected, a find text typed.
        type(editor.control(ipp_vv), L"x");
        expected = {editor.control(ipp_vv), editor.control(bis_vv),     editor.control(Dobavit),
                    editor.control(Zakrit), editor.control(Udalit),     editor.control(Zamenit),
                    editor.control(Spisok), editor.control(save_spisok)};
        forwards = walk(expected.front(), false);
        // The focus is set again so that the backward walk starts on the find field, whatever the
        // forward walk left.
        SetFocus(expected.front());
        backwards = walk(expected.front(), true);
    });
    click(item(main_ids::red_spisok_ipp));
    window->drive_editors(nullptr);
    // If the hook never ran, the vector would be empty, and front() below would be used on it.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(first_focus, expected.front());
    EXPECT_EQ(forwards, expected);
    std::vector<HWND> reversed{expected.front()};
    reversed.insert(reversed.end(), expected.rbegin(), expected.rend() - 1);
    EXPECT_EQ(backwards, reversed);
}

}  // namespace
}  // namespace zanver::win32::testing
