// The list editor's behaviour: the table, the used-row counter and the selection, the
// button states, sorting and the saved layout, and what a failure leaves.
#include "window/list_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io/file_error.h"
#include "tests/support/temp_folder.h"
#include "tests/window/recording_views.h"

namespace zanver::window {
namespace {

using testing::RecordingEditorView;

// Each test drives a Tzanver_redupr for the ipp dialect over ippmain.txt in a temporary folder. A
// recording view keeps the focus, boxes, drawn parts, scroll rows and closes.
class ListEditor : public ::testing::Test {
protected:
    std::string folder() const { return platform_folder(); }
    // The temporary folder with the platform's own separator appended. It is passed to the editor
    // as its folder and used to build the expected error texts.
    std::string platform_folder() const { return test::utf8_text(temp_.path()) + separator(); }
    static std::string separator() { return std::string(1, std::filesystem::path::preferred_separator); }
    std::filesystem::path list() const { return temp_.path() / "ippmain.txt"; }
    void write_list(const std::string& bytes) const { test::write_bytes(list(), bytes); }
    std::string list_bytes() const { return test::read_bytes(list()); }

    // Emplacing destroys any earlier editor, so a test can reopen the same file after a save. The
    // list has been read by the time FormActivate returns.
    Tzanver_redupr& open() {
        editor_.emplace(view, Dialect::ipp, folder());
        editor_->FormActivate();
        return *editor_;
    }
    // The flag true marks text the code page holds; the refusal test passes false for text it
    // cannot hold.
    void type(const std::string& find, const std::string& replace = {}) {
        editor_->ipp_vvChange({find, true});
        editor_->bis_vvChange({replace, true});
    }
    void add(const std::string& find, const std::string& replace) {
        type(find, replace);
        editor_->DobavitClick();
    }
    // Добавить, Заменить, Удалить, Изменить, Сохранить: 1 enabled, 0 disabled.
    std::string enabled() const {
        // Five characters in the button order of the comment above, so "00110" means only Удалить
        // and Изменить are enabled.
        const EditorButtons& b = editor_->buttons();
        return std::string{b.Dobavit ? '1' : '0', b.Zamenit ? '1' : '0', b.Udalit ? '1' : '0', b.Izmen ? '1' : '0',
                           b.save_spisok ? '1' : '0'};
    }
    // entries() leaves out the heading row, so finds() starts with row 1's text.
    std::vector<std::string> finds() const {
        std::vector<std::string> texts;
        for (const Entry& entry : editor_->entries()) texts.push_back(entry.find);
        return texts;
    }

    test::TempFolder temp_;
    RecordingEditorView view;
    std::optional<Tzanver_redupr> editor_;
};

// Four entries is the count from which Сохранить is enabled.
const std::string four_entries = "a 1\r\nb 2\r\nc 3\r\nd 4\r\n";
// Four entries of different lengths, already in the order a save leaves them.
const std::string four_sorted = "aaaa 1\r\naaa 2\r\naa 3\r\na 4\r\n";

TEST_F(ListEditor, OpeningLoadsTheListUnderTheHeadingsAndSelectsRowOne) {
    // The list mixes a comment line, tab and space separators, a blank line, text trailing the
    // value, and LF and lone CR line ends. Three entries come out; row 0 keeps the headings, so
    // used_rows is 4.
    write_list("// comment\r\nab\t\t\t\t\t2\r\n\r\nabc 3 // note\nabcd\t4/x\r");
    Tzanver_redupr& editor = open();
    EXPECT_EQ(editor.rows(), (std::vector<Entry>{{"ipp|Ruby", "bis"}, {"ab", "2"}, {"abc", "3"}, {"abcd", "4"}}));
    EXPECT_EQ(editor.used_rows(), 4);
    EXPECT_EQ(editor.row_count(), 4);
    EXPECT_EQ(editor.selected_row(), 1);
    EXPECT_TRUE(editor.entry_selected());
    // An entry is selected, but the find field is empty and there are only three entries, so only
    // Удалить and Изменить are on.
    EXPECT_EQ(enabled(), "00110");
    EXPECT_EQ(view.focused, EditorField::ipp_vv);
    EXPECT_TRUE(view.boxes.errors.empty());
}

TEST_F(ListEditor, MissingListIsReportedAndLeavesTheHeadingsWithNewEntriesAtRowOne) {
    // The failure is reported once, with the full path. The editor still opens with only the
    // headings, and used_rows 1 is the row the next Добавить fills.
    Tzanver_redupr& editor = open();
    ASSERT_EQ(view.boxes.errors.size(), 1u);
    EXPECT_EQ(view.boxes.errors[0], "Cannot open file " + folder() + "ippmain.txt.");
    EXPECT_EQ(editor.rows(), (std::vector<Entry>{{"ipp|Ruby", "bis"}}));
    EXPECT_EQ(editor.used_rows(), 1);
    EXPECT_FALSE(editor.entry_selected());
    EXPECT_EQ(enabled(), "00000");

    add("x", "y");
    EXPECT_EQ(editor.rows(), (std::vector<Entry>{{"ipp|Ruby", "bis"}, {"x", "y"}}));
    EXPECT_EQ(editor.used_rows(), 2);
    EXPECT_TRUE(editor.entry_selected());  // row 1 holds an entry now
}

// Kn_control: Добавить with a find text; Заменить with one and a selected entry; Удалить
// and Изменить with a selected entry; Сохранить with four entries or more.
TEST_F(ListEditor, ButtonStatesFollowTheFindTextTheSelectionAndTheCount) {
    struct Case {
        const char* list;
        int clicked_row;
        const char* find;
        bool find_held;
        const char* expected;
    };
    // Row 0 is the heading row, so clicking it selects nothing. In the last case, text that cannot
    // be held counts as a non-empty find and enables Добавить and Заменить.
    const Case cases[] = {
        {"", 1, "", true, "00000"},  // empty list: the heading row is no entry
        {"", 1, "x", true, "10000"},
        {"a 1\r\nb 2\r\nc 3\r\n", 1, "", true, "00110"},  // three entries: no saving yet
        {"a 1\r\nb 2\r\nc 3\r\n", 2, "x", true, "11110"},
        {four_entries.c_str(), 4, "", true, "00111"},
        {four_entries.c_str(), 3, "x", true, "11111"},
        {four_entries.c_str(), 0, "x", true, "11111"},  // a click on the headings selects nothing
        {four_entries.c_str(), 1, "", false, "11111"},  // text the code page cannot hold is no empty field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "list \"" << c.list << "\", row " << c.clicked_row << ", find \"" << c.find << "\"");
        // Each case rewrites the list and reopens the editor, so no state carries over between
        // cases.
        write_list(c.list);
        Tzanver_redupr& editor = open();
        editor.SpisokClick(c.clicked_row);
        editor.ipp_vvChange({c.find, c.find_held});
        EXPECT_EQ(enabled(), c.expected);
    }
}

TEST_F(ListEditor, AddGoesToTheCounterRowWhateverIsSelectedAndEmptiesTheFields) {
    write_list(four_entries);
    Tzanver_redupr& editor = open();
    editor.SpisokClick(2);
    // Row 2 stays selected, yet the entry lands on row 5, which was the counter before the add.
    // used_rows then becomes 6 and the view is scrolled to row 5.
    add("e", "5");
    EXPECT_EQ(finds(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(editor.used_rows(), 6);
    EXPECT_EQ(editor.row_count(), 6);
    EXPECT_EQ(editor.selected_row(), 2);
    EXPECT_EQ(view.top_rows, std::vector<int>{5});
    EXPECT_TRUE(editor.ipp_vv().empty());
    EXPECT_TRUE(editor.bis_vv().empty());
    EXPECT_EQ(view.focused, EditorField::ipp_vv);
    // Both fields are empty, so Добавить and Заменить are off; five entries enable Сохранить.
    EXPECT_EQ(enabled(), "00111");
}

TEST_F(ListEditor, ChangeLoadsTheSelectedEntryAndReplaceUpdatesItInPlace) {
    write_list(four_entries);
    Tzanver_redupr& editor = open();
    editor.SpisokClick(3);
    view.drawn = 0;
    // Klik_v_Spiske copies row 3 into the two fields and redraws them.
    editor.Klik_v_Spiske();
    EXPECT_EQ(editor.ipp_vv(), (FieldText{"c", true}));
    EXPECT_EQ(editor.bis_vv(), (FieldText{"3", true}));
    EXPECT_TRUE(has(view.drawn, EditorPart::fields));
    EXPECT_EQ(enabled(), "11111");

    type("cc", "33");
    // Заменить writes the fields over the selected row 3 and leaves the count alone: there are
    // still 5 used rows.
    editor.ZamenitClick();
    EXPECT_EQ(editor.rows()[3], (Entry{"cc", "33"}));
    EXPECT_EQ(editor.used_rows(), 5);
    EXPECT_TRUE(editor.ipp_vv().empty());

    // Изменить does the same; Добавить then appends a copy.
    editor.SpisokClick(4);
    // Изменить loads row 4, d and 4, into the fields; Добавить then appends them as a fifth entry.
    editor.IzmenClick();
    editor.DobavitClick();
    EXPECT_EQ(finds(), (std::vector<std::string>{"a", "b", "cc", "d", "d"}));
}

TEST_F(ListEditor, TextTheCodePageCannotHoldIsRefusedAndKeptForTheUser) {
    write_list(four_entries);
    Tzanver_redupr& editor = open();
    // An unheld find text blocks Добавить. One message is shown, the focus goes back to that
    // field, no row is added, and the field keeps its unheld text.
    editor.ipp_vvChange({"", false});
    editor.bis_vvChange({"x", true});
    editor.DobavitClick();
    EXPECT_EQ(view.boxes.messages, std::vector<std::string>{refused_text});
    EXPECT_EQ(view.focused, EditorField::ipp_vv);
    EXPECT_EQ(editor.used_rows(), 5);
    EXPECT_FALSE(editor.ipp_vv().held);

    editor.ipp_vvChange({"a", true});
    editor.bis_vvChange({"", false});
    // Now the replace text is the unheld one, so the focus goes to bis_vv and row 1 keeps a and 1.
    editor.ZamenitClick();
    EXPECT_EQ(view.boxes.messages.size(), 2u);
    EXPECT_EQ(view.focused, EditorField::bis_vv);
    EXPECT_EQ(editor.rows()[1], (Entry{"a", "1"}));
}

TEST_F(ListEditor, DeleteMovesTheRowsUpAndKeepsTheSelectionOnItsRowOrTheNewLast) {
    write_list(four_entries);
    Tzanver_redupr& editor = open();
    editor.SpisokClick(2);
    // Deleting b moves c and d up. Row 2 stays selected and now holds c, and row_count shrinks to
    // 4.
    editor.UdalitClick();
    EXPECT_EQ(finds(), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(editor.selected_row(), 2);  // now "c"
    EXPECT_EQ(editor.row_count(), 4);
    EXPECT_EQ(enabled(), "00110");  // three entries: no saving

    editor.SpisokClick(3);
    // Row 3 was the last entry, so the selection falls back to row 2.
    editor.UdalitClick();
    EXPECT_EQ(finds(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(editor.selected_row(), 2);  // the last entry went: the new last one

    editor.UdalitClick();
    editor.UdalitClick();
    EXPECT_TRUE(finds().empty());
    EXPECT_FALSE(editor.entry_selected());
    EXPECT_EQ(editor.rows(), (std::vector<Entry>{{"ipp|Ruby", "bis"}}));
    EXPECT_EQ(enabled(), "00000");
    // With no entry left, nothing is selected and Удалить does nothing.
    editor.UdalitClick();  // nothing selected: nothing happens
    EXPECT_EQ(editor.used_rows(), 1);
}

TEST_F(ListEditor, SaveOrdersLongestFindTextFirstInTheTabLayout) {
    write_list("");
    Tzanver_redupr& editor = open();
    add("a", "1");
    add("abcdefg", "2");
    add("abc", "3");
    add("ab", "4");
    ASSERT_TRUE(editor.buttons().save_spisok);
    // The find lengths 7, 3, 2 and 1 give the order. The bytes show seven characters followed by
    // four tabs, and the shorter finds by five, each line ending in CR LF. The table is reordered
    // too.
    EXPECT_TRUE(editor.save_spisokClick());
    EXPECT_EQ(list_bytes(), "abcdefg\t\t\t\t2\r\nabc\t\t\t\t\t3\r\nab\t\t\t\t\t4\r\na\t\t\t\t\t1\r\n");
    EXPECT_EQ(finds(), (std::vector<std::string>{"abcdefg", "abc", "ab", "a"}));  // the table shows the order
}

TEST_F(ListEditor, AnEmptyFindTextIsSavedAsALeadingTabAndCommentsAreGone) {
    // The comment line goes and the sorted entries keep their order. The line that starts with a
    // tab reads back as an empty find with the replacement e.
    write_list("// old comment\r\n" + four_sorted + "\te\r\n");
    Tzanver_redupr& editor = open();
    EXPECT_EQ(editor.rows().back(), (Entry{"", "e"}));
    EXPECT_TRUE(editor.save_spisokClick());
    EXPECT_EQ(list_bytes(), "aaaa\t\t\t\t\t1\r\naaa\t\t\t\t\t2\r\naa\t\t\t\t\t3\r\na\t\t\t\t\t4\r\n\te\r\n");
    // Reopening reads the saved file, and the empty find survives the round trip.
    open();
    EXPECT_EQ(editor_->rows().back(), (Entry{"", "e"}));
}

TEST_F(ListEditor, CloseSavesOnlyWithFourEntries) {
    write_list("aaa 2\r\naa 3\r\na 4\r\n");
    Tzanver_redupr& three = open();
    // With three entries, ZakritClick closes without saving, and the file keeps its
    // space-separated layout.
    three.ZakritClick();
    EXPECT_EQ(view.closes, 1);
    EXPECT_EQ(list_bytes(), "aaa 2\r\naa 3\r\na 4\r\n");

    open();
    // The fourth entry, aaaa, is saved first because it is the longest.
    add("aaaa", "1");
    editor_->ZakritClick();
    EXPECT_EQ(view.closes, 2);
    EXPECT_EQ(list_bytes(), "aaaa\t\t\t\t\t1\r\naaa\t\t\t\t\t2\r\naa\t\t\t\t\t3\r\na\t\t\t\t\t4\r\n");
}

TEST_F(ListEditor, AFailedSaveKeepsTheSortedTableAndTheEditorOpen) {
    write_list(four_sorted);
    Tzanver_redupr& editor = open();
    add("longer", "5");
    // The list file's name is taken by a folder now: it cannot be created.
    std::filesystem::remove(list());
    // A folder at the list's path makes creating the file fail.
    std::filesystem::create_directory(list());
    editor.ZakritClick();
    ASSERT_EQ(view.boxes.errors.size(), 1u);
    EXPECT_EQ(view.boxes.errors[0], "Cannot create file " + folder() + "ippmain.txt.");
    EXPECT_EQ(view.closes, 0);
    // The table was sorted before the write failed and stays sorted. The editor is not closed, so
    // the user can try again.
    EXPECT_EQ(finds(), (std::vector<std::string>{"longer", "aaaa", "aaa", "aa", "a"}));
    EXPECT_EQ(editor.used_rows(), 6);
    EXPECT_TRUE(std::filesystem::is_directory(list()));
}

}  // namespace
}  // namespace zanver::window
