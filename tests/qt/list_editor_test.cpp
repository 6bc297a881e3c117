// The replacement list editor, driven like a user would: typing, clicks and keys on the
// real dialog, with the list files in a temporary program folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include "qt/engine_path.h"
#include "qt/list_editor.h"
#include "qt/message_box.h"
#include "recording_dialogs.h"

using zanver::Dialect;
using zanver::qt::from_engine_path;
using zanver::qt::ListEditor;
using zanver::qt::MessageBox;
using zanver::qt::testing::RecordingDialogs;

namespace {

using Rows = std::vector<std::pair<QString, QString>>;

}  // namespace

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Builds a QString from UTF-8 bytes, so the Cyrillic and other non-Latin literals in these tests
// compare equal to the texts the widgets hold.
QString u(const char* text) { return QString::fromUtf8(text); }

// Types a text key by key, Cyrillic and other non-Latin characters included.
void type_into(QWidget* field, const QString& text) {
    // Iterating a QString yields UTF-16 units. Each one goes out as a key click whose key code is
    // Qt::Key_unknown and whose event text is that character, so the field inserts the character
    // whatever keyboard layout is active.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

// Each test gets a fresh temporary program folder and a RecordingDialogs that records the editor's
// message boxes instead of showing them. It holds at most one editor at a time: calling open()
// again replaces and destroys the previous one.
class Editor : public ::testing::Test {
protected:
    // If the temporary folder could not be made, every list path would point nowhere, so the test
    // stops here.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // The trailing slash matters because list_path() appends the file name directly, e.g. folder +
    // "/" + "ippmain.txt", and the editor receives the folder in this same form.
    QString program_folder() const { return folder_.path() + QLatin1Char('/'); }
    // The ipp dialect's list is ippmain.txt and the ruby dialect's is rubymain.txt, as the opening
    // tests show, so the default names the ipp list.
    QString list_path(const char* name = "ippmain.txt") const { return program_folder() + QLatin1String(name); }

    // Writes the bytes exactly as given, with no text-mode translation, so CR, LF and single-byte
    // characters reach the file unchanged. A failed ASSERT inside this helper only returns from
    // the helper; the calling test goes on with the failure recorded.
    void write_list(const std::string& bytes, const char* name = "ippmain.txt") const {
        QFile file(list_path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // Returns the text "<missing>" when the file cannot be opened, so an absent file compares
    // differently from an empty one.
    std::string list_bytes(const char* name = "ippmain.txt") const {
        QFile file(list_path(name));
        if (!file.open(QIODevice::ReadOnly)) return "<missing>";
        return file.readAll().toStdString();
    }

    // Opens the editor as the main window does and lets it load its list.
    ListEditor& open(Dialect dialect = Dialect::ipp) {
        // The new editor is built before the old one is released by the assignment. All editors
        // share the one dialogs_, so boxes from every opened editor stay recorded until boxes()
        // takes them. A null parent makes the editor a top-level window.
        editor_ = std::make_unique<ListEditor>(nullptr, dialect, program_folder(), dialogs_);
        editor_->show();
        // Handles the events posted by show(), so the dialog is settled before the test inspects
        // it.
        QCoreApplication::processEvents();
        return *editor_;
    }

    // These accessors find widgets by object name and return null if no such child exists. Only
    // the window test checks for null explicitly.
    QLineEdit* ipp_vv() const { return editor_->findChild<QLineEdit*>(QStringLiteral("ipp_vv")); }
    QLineEdit* bis_vv() const { return editor_->findChild<QLineEdit*>(QStringLiteral("bis_vv")); }
    QTableWidget* table() const { return editor_->findChild<QTableWidget*>(QStringLiteral("Spisok")); }
    QPushButton* button(const char* name) const { return editor_->findChild<QPushButton*>(QLatin1String(name)); }

    // A click on a disabled button does nothing in Qt, so tests may click a button that is off and
    // expect no change.
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Characters go in at the cursor, so text typed into a field that was loaded from an entry is
    // appended to what the field already holds.
    void type(const QString& find, const QString& replace) const {
        type_into(ipp_vv(), find);
        type_into(bis_vv(), replace);
    }
    // Types both texts and then presses Dobavit (caption Добавить), as a user would.
    void add(const QString& find, const QString& replace) const {
        type(find, replace);
        click("Dobavit");
    }
    // Scrolls first so the row is inside the viewport. Without this, a row far down the list (row
    // 31 of 32, for example) would have a rectangle outside the visible area, and the click would
    // land on nothing.
    QPoint cell_centre(int row) const {
        table()->scrollToItem(table()->item(row, 0));
        return table()->visualItemRect(table()->item(row, 0)).center();
    }
    // The click uses no modifier keys and lands at the centre of the row's first cell.
    void click_row(int row) const { QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell_centre(row)); }
    // Press, release, double click, release: what the system sends for a double click.
    void double_click_row(int row) const {
        // The point is computed once, because each cell_centre() call may scroll the table, and
        // all four events must hit the same spot.
        const QPoint at = cell_centre(row);
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(table()->viewport(), Qt::LeftButton, {}, at);
    }

    // The entries as the table shows them, rows 1 to N.
    Rows rows() const {
        // Row 0 holds the heading texts, so the loop starts at 1. The upper bound is the editor's
        // own count of used rows, which includes the heading row: a count of 4 yields rows 1 to 3.
        Rows shown;
        for (int row = 1; row < editor_->behaviour().used_rows(); ++row)
            shown.emplace_back(table()->item(row, 0)->text(), table()->item(row, 1)->text());
        return shown;
    }
    // Which of Добавить, Заменить, Удалить, Изменить, Сохранить are enabled.
    std::string enabled() const {
        // Produces five '0'/'1' characters in the listed order. For example, "00110" means only
        // Udalit and the hidden Izmen are enabled. Izmen's enabled state is tracked even though it
        // is never visible.
        std::string states;
        for (const char* name : {"Dobavit", "Zamenit", "Udalit", "Izmen", "save_spisok"})
            states += button(name)->isEnabled() ? '1' : '0';
        return states;
    }
    // Returns the boxes recorded since the previous call. Tests rely on this: the save test calls
    // it once just to discard the error about the missing list.
    std::vector<RecordingDialogs::Shown> boxes() { return dialogs_.take_shown(); }

    // Members are destroyed in reverse order, so editor_ goes first, before the temporary folder
    // is removed and before the dialogs_ it was given.
    RecordingDialogs dialogs_;  // the editor's boxes
    // The temporary folder and everything in it are removed when the fixture is destroyed.
    QTemporaryDir folder_;
    std::unique_ptr<ListEditor> editor_;
};

// This list mixes a comment line, a tab-separated entry, a blank line, an entry with a trailing
// comment after a space, and an entry whose replacement is followed by "/x" and a bare CR. Line
// ends are CRLF, LF and CR. The editor shows it as ab→2, abc→3, abcd→4.
const std::string three_entries = "// three\r\nab\t\t\t\t\t2\r\n\r\nabc 3 // note\nabcd\t4/x\r";

// ---- the window ------------------------------------------------------------

TEST_F(Editor, WindowHasItsCaptionSizeControlsAndKeyboardOrder) {
    write_list(three_entries);
    ListEditor& editor = open();
    EXPECT_EQ(editor.windowTitle(), u("Редактор списка замен"));
    // The dialog opens at 400×272 pixels.
    EXPECT_EQ(editor.size(), QSize(400, 272));
    // A minimum size equal to the maximum size means the user cannot resize the window.
    EXPECT_EQ(editor.minimumSize(), editor.maximumSize());  // not resizable

    const std::vector<std::pair<const char*, const char*>> captions = {
        {"save_spisok", "Сохранить"}, {"Dobavit", "Добавить"}, {"Zamenit", "Заменить"},
        {"Udalit", "Удалить"},        {"Izmen", "Изменить"},   {"Zakrit", "Закрыть"}};
    // Each button must exist, carry its caption, and be neither default nor auto-default, so Enter
    // reaches a button only when it has the focus. Every button except Izmen is visible.
    for (const auto& [name, caption] : captions) {
        ASSERT_NE(button(name), nullptr) << name;
        EXPECT_EQ(button(name)->text(), u(caption)) << name;
        EXPECT_FALSE(button(name)->isDefault()) << name;
        EXPECT_FALSE(button(name)->autoDefault()) << name;
        EXPECT_EQ(button(name)->isVisible(), std::string(name) != "Izmen") << name;
    }
    // Both text fields sit inside the group box named GroupBox1.
    auto* group = editor.findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(ipp_vv()->parentWidget(), group);
    EXPECT_EQ(bis_vv()->parentWidget(), group);

    // Keyboard order, from the field the focus starts on.
    EXPECT_EQ(editor.focusWidget(), ipp_vv());
    // Walks the focus chain once around from the find field. It keeps only widgets that accept Tab
    // focus and are visible in the dialog, which drops the hidden Izmen.
    std::vector<QString> order;
    QWidget* widget = ipp_vv();
    // A do-while is used so the starting field is counted. The loop ends when the circular chain
    // returns to it.
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(&editor))
            order.push_back(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != ipp_vv());
    // The order deliberately visits Zakrit before Udalit and Zamenit, and the table comes before
    // save_spisok.
    const std::vector<QString> expected = {u("ipp_vv"), u("bis_vv"),  u("Dobavit"), u("Zakrit"),
                                           u("Udalit"), u("Zamenit"), u("Spisok"),  u("save_spisok")};
    EXPECT_EQ(order, expected);
}

TEST_F(Editor, TableHasTwoFixedColumnsRowsOfSixteenAFixedPitchFontAndNoEditing) {
    write_list(three_entries);
    open();
    QTableWidget* spisok = table();
    // Column widths are 140 and 139 pixels. Row 1 is measured for height because row 0 is the
    // heading row.
    EXPECT_EQ(spisok->columnCount(), 2);
    EXPECT_EQ(spisok->columnWidth(0), 140);
    EXPECT_EQ(spisok->columnWidth(1), 139);
    EXPECT_EQ(spisok->rowHeight(1), 16);
    EXPECT_EQ(spisok->horizontalHeader()->height(), 16);
    EXPECT_TRUE(spisok->showGrid());
    EXPECT_EQ(spisok->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(spisok->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Fixed-pitch as Qt resolves it and as it draws: narrow and wide letters of both
    // alphabets take one width, in the entries and the headings alike.
    for (const QFont& font : {spisok->font(), spisok->horizontalHeader()->font()}) {
        // QFontInfo reports the font Qt actually picked after substitution, not the one requested,
        // so this checks what is really drawn.
        const QFontInfo resolved(font);
        EXPECT_TRUE(resolved.fixedPitch()) << resolved.family().toStdString();
        EXPECT_EQ(resolved.pixelSize(), 12) << resolved.family().toStdString();
        // Every listed letter, Latin, Cyrillic and the full stop, must advance exactly as far as
        // 'i'.
        const QFontMetrics metrics(font);
        for (const QChar letter : u("WlMшЖы.")) {
            EXPECT_EQ(metrics.horizontalAdvance(letter), metrics.horizontalAdvance(QLatin1Char('i')))
                << resolved.family().toStdString() << ": " << QString(letter).toStdString();
        }
    }

    // Double clicks and typing never open a cell for editing.
    double_click_row(2);
    type_into(spisok, u("zz"));
    // A cell editor would appear as a child widget of the viewport, so an empty child list means
    // no cell was opened for editing.
    EXPECT_TRUE(spisok->viewport()->findChildren<QWidget*>().isEmpty());  // no cell editor
    EXPECT_EQ(spisok->item(2, 0)->text(), u("abc"));
}

// The heading strip is 16 pixels high, and "ipp|Ruby" is whole in it: there is ink below
// the text's baseline, where the descenders of p, | and y go.
TEST_F(Editor, TheHeadingsDescendersAreNotCut) {
    // No list file is written, so the editor opens with only the heading row; the error box it
    // records plays no part here.
    open();
    QHeaderView* header = table()->horizontalHeader();
    ASSERT_EQ(header->height(), 16);
    // Renders the heading strip into an image so its pixels can be read.
    const QImage strip = header->grab().toImage();
    const QFontMetrics metrics(header->font());
    // Places the baseline as if the text were centred vertically. For instance, with a height of
    // 16, a font height of 15 and an ascent of 12, this gives (16-15)/2 + 12 = 12.
    const int baseline = (header->height() - metrics.height()) / 2 + metrics.ascent();
    const int text_width = metrics.horizontalAdvance(u("ipp|Ruby"));
    // Leaves a blank margin to the right of the text inside the first section, where the
    // background colour can be sampled.
    ASSERT_LT(text_width + 12, header->sectionSize(0));
    int inked = 0;
    // Scans only the pixel rows below the baseline, down to the font's descent, and never the
    // strip's last row.
    for (int y = baseline + 1; y < std::min(baseline + metrics.descent(), header->height() - 1); ++y) {
        const QColor background = strip.pixelColor(text_width + 8, y);  // right of the text, same row
        for (int x = 1; x < text_width + 4; ++x) {
            const QColor pixel = strip.pixelColor(x, y);
            // A lightness difference above 60 from the background on the same row counts as ink.
            if (std::abs(pixel.lightness() - background.lightness()) > 60) ++inked;
        }
    }
    // At least three inked pixels are required, so a single stray dot does not pass.
    EXPECT_GT(inked, 2);
}

// With the focus, the table marks its current row; without it, it does not.
TEST_F(Editor, TheFocusedTableShowsAFocusCue) {
    write_list(three_entries);
    ListEditor& editor = open();
    // hasFocus() is true only inside the active window, so the test waits for activation before
    // moving the focus.
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    table()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(table()->hasFocus());
    const QImage focused = table()->viewport()->grab().toImage();
    ipp_vv()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_FALSE(table()->hasFocus());
    const QImage unfocused = table()->viewport()->grab().toImage();
    // The two renderings must differ, while the current row stays at 1 in both.
    EXPECT_NE(focused, unfocused);
    EXPECT_EQ(table()->currentRow(), 1);
}

// ---- opening ----------------------------------------------------------------

TEST_F(Editor, OpeningLoadsTheDialectsListWithHeadingsAndSelectsRowOne) {
    write_list(three_entries);
    // The ruby list is present too, to show that the ipp editor ignores it.
    write_list("rb op_x\r\n", "rubymain.txt");
    ListEditor& editor = open();
    // list_file() returns an engine path; from_engine_path() converts it so it can be compared
    // with the Qt path.
    EXPECT_EQ(from_engine_path(editor.behaviour().list_file()), list_path());
    EXPECT_TRUE(boxes().empty());
    // Row 0 carries the same texts as the horizontal header.
    EXPECT_EQ(table()->item(0, 0)->text(), u("ipp|Ruby"));
    EXPECT_EQ(table()->item(0, 1)->text(), u("bis"));
    EXPECT_EQ(table()->horizontalHeaderItem(0)->text(), u("ipp|Ruby"));
    EXPECT_EQ(table()->horizontalHeaderItem(1)->text(), u("bis"));
    EXPECT_EQ(rows(), (Rows{{u("ab"), u("2")}, {u("abc"), u("3")}, {u("abcd"), u("4")}}));
    EXPECT_EQ(editor.behaviour().used_rows(), 4);
    EXPECT_EQ(table()->rowCount(), 4);
    EXPECT_EQ(table()->currentRow(), 1);
    EXPECT_EQ(enabled(), "00110");  // nothing typed; an entry selected; three entries cannot be saved

    // Reopening replaces the editor; the ruby dialect reads rubymain.txt.
    open(Dialect::ruby);
    EXPECT_EQ(rows(), (Rows{{u("rb"), u("op_x")}}));
}

TEST_F(Editor, ListOfCommentsOnlyOpensEmpty) {
    // A comment, a blank line and a line starting with a single slash produce no entries.
    write_list("// nothing here\r\n\r\n/ab c\r\n");
    ListEditor& editor = open();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(editor.behaviour().used_rows(), 1);
    EXPECT_EQ(table()->rowCount(), 1);
    EXPECT_EQ(table()->item(0, 0)->text(), u("ipp|Ruby"));
    // With no entries, every button is off.
    EXPECT_EQ(enabled(), "00000");
    type(u("x"), u("y"));
    EXPECT_EQ(enabled(), "10000");  // the heading row is never an entry to replace
}

TEST_F(Editor, MissingListFileIsReportedAndNewEntriesStartAtRowOne) {
    ListEditor& editor = open();
    // A missing list produces exactly one error box naming the file, and the editor stays open.
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageBox::Kind::error);
    EXPECT_EQ(shown[0].text, u("Cannot open file ") + list_path() + u("."));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(table()->item(0, 0)->text(), u("ipp|Ruby"));
    EXPECT_EQ(editor.behaviour().used_rows(), 1);
    EXPECT_EQ(enabled(), "00000");

    // The first entry added to an empty list lands in row 1 and becomes the current row.
    add(u("first"), u("1"));
    EXPECT_EQ(rows(), (Rows{{u("first"), u("1")}}));
    EXPECT_EQ(table()->currentRow(), 1);
    type_into(ipp_vv(), u("next"));
    // The typed find text enables Dobavit and Zamenit, and the selected entry enables Udalit and
    // Izmen. Save stays off with a single entry.
    EXPECT_EQ(enabled(), "11110");
    EXPECT_EQ(list_bytes(), "<missing>");  // nothing written before a save
}

// ---- button states ----------------------------------------------------------

TEST_F(Editor, ButtonsFollowTheFindFieldTheSelectionAndTheEntryCount) {
    write_list(three_entries);
    open();
    // The save button comes on only once there are four entries, and goes off again at three.
    EXPECT_EQ(enabled(), "00110");
    type_into(ipp_vv(), u("q"));
    EXPECT_EQ(enabled(), "11110");
    type_into(bis_vv(), u("r"));  // the replacement field plays no part
    EXPECT_EQ(enabled(), "11110");
    click("Dobavit");  // the fourth entry makes the list saveable
    EXPECT_EQ(enabled(), "00111");
    // Row 4 is the entry just added.
    click_row(4);
    click("Udalit");  // back to three
    EXPECT_EQ(enabled(), "00110");
}

// ---- add ----------------------------------------------------------------------

TEST_F(Editor, AddAppendsAtTheEndWhateverRowIsSelectedAndEmptiesTheFields) {
    write_list(three_entries);
    ListEditor& editor = open();
    // Row 2 is selected before adding, to show the selection does not decide where the new entry
    // goes.
    click_row(2);
    add(u("new"), u("entry"));
    EXPECT_EQ(rows(), (Rows{{u("ab"), u("2")}, {u("abc"), u("3")}, {u("abcd"), u("4")}, {u("new"), u("entry")}}));
    EXPECT_EQ(editor.behaviour().used_rows(), 5);
    EXPECT_EQ(table()->rowCount(), 5);
    // The current row stays at 2, the fields are emptied, and the focus returns to the find field.
    EXPECT_EQ(table()->currentRow(), 2);
    EXPECT_TRUE(ipp_vv()->text().isEmpty());
    EXPECT_TRUE(bis_vv()->text().isEmpty());
    EXPECT_EQ(editor.focusWidget(), ipp_vv());
}

TEST_F(Editor, AddScrollsTheNewRowToJustBelowTheHeadings) {
    std::string list;
    // Thirty entries fill rows 1 to 30, which is more than the viewport shows.
    for (int i = 0; i < 30; ++i) list += "find" + std::to_string(i) + " r\r\n";
    write_list(list);
    open();
    // rowAt(0) is the row at the top of the viewport; before any add, that is entry row 1.
    EXPECT_EQ(table()->rowAt(0), 1);
    add(u("added"), u("x"));
    EXPECT_EQ(table()->item(31, 0)->text(), u("added"));
    // After adding, row 31 is scrolled to the top edge of the viewport at y 0, just under the
    // heading strip; the next add puts row 32 there.
    EXPECT_EQ(table()->rowAt(0), 31);
    EXPECT_EQ(table()->visualItemRect(table()->item(31, 0)).top(), 0);
    add(u("again"), u("y"));
    EXPECT_EQ(table()->rowAt(0), 32);
}

// ---- change and replace -----------------------------------------------------

TEST_F(Editor, DoubleClickLoadsTheEntryAndReplaceUpdatesItInPlace) {
    write_list(three_entries);
    ListEditor& editor = open();
    // The double click loads abc and 3 into the fields and moves the focus to the find field.
    double_click_row(2);
    EXPECT_EQ(table()->currentRow(), 2);
    EXPECT_EQ(ipp_vv()->text(), u("abc"));
    EXPECT_EQ(bis_vv()->text(), u("3"));
    EXPECT_EQ(editor.focusWidget(), ipp_vv());
    EXPECT_EQ(enabled(), "11110");

    // "X" is appended after the loaded text, giving "abcX". Zamenit rewrites the current row in
    // place without changing the row count.
    type_into(ipp_vv(), u("X"));
    click("Zamenit");
    EXPECT_EQ(rows(), (Rows{{u("ab"), u("2")}, {u("abcX"), u("3")}, {u("abcd"), u("4")}}));
    EXPECT_TRUE(ipp_vv()->text().isEmpty());
    EXPECT_TRUE(bis_vv()->text().isEmpty());
    EXPECT_EQ(editor.behaviour().used_rows(), 4);

    // The hidden Изменить does the same; Добавить then appends a copy.
    click_row(3);
    // Izmen is hidden, so a mouse click cannot reach it; the test calls click() directly.
    button("Izmen")->click();
    EXPECT_EQ(ipp_vv()->text(), u("abcd"));
    // With the fields loaded from row 3, Dobavit appends a second copy of that entry.
    click("Dobavit");
    EXPECT_EQ(rows(), (Rows{{u("ab"), u("2")}, {u("abcX"), u("3")}, {u("abcd"), u("4")}, {u("abcd"), u("4")}}));
}

TEST_F(Editor, TextOutsideTheCodePageIsRefusedNotWrittenAsOtherCharacters) {
    write_list(three_entries);
    ListEditor& editor = open();
    // Text the list's code page cannot hold is refused with one box, no row is added, and the
    // field keeps the text.
    add(u("日本"), u("x"));
    auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, u("Текст содержит символы, которые нельзя записать в файл списка."));
    EXPECT_EQ(editor.behaviour().used_rows(), 4);
    EXPECT_EQ(ipp_vv()->text(), u("日本"));  // kept for the user to fix

    ipp_vv()->clear();
    double_click_row(1);
    // "ä" is appended to the loaded "2". The refusal moves the focus to the replacement field and
    // leaves row 1 unchanged.
    type_into(bis_vv(), u("ä"));
    click("Zamenit");
    shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(editor.focusWidget(), bis_vv());
    EXPECT_EQ(rows()[0], (std::pair{u("ab"), u("2")}));

    // setText() replaces the whole field. Zamenit still acts on row 1, which remains current.
    bis_vv()->setText(u("ё№"));  // Cyrillic and the code page's signs are fine
    click("Zamenit");
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(rows()[0], (std::pair{u("ab"), u("ё№")}));
}

// ---- delete -------------------------------------------------------------------

TEST_F(Editor, DeleteMovesTheRowsBelowUpAndKeepsTheSelectionInPlace) {
    write_list("a 1\r\nb 2\r\nc 3\r\nd 4\r\n");
    ListEditor& editor = open();
    click_row(2);
    // Deleting row 2 shrinks the table to four rows: the heading plus three entries.
    click("Udalit");
    EXPECT_EQ(rows(), (Rows{{u("a"), u("1")}, {u("c"), u("3")}, {u("d"), u("4")}}));
    EXPECT_EQ(table()->rowCount(), 4);
    EXPECT_EQ(editor.behaviour().used_rows(), 4);
    EXPECT_EQ(table()->currentRow(), 2);  // now holds the next entry

    // Row 3 is the last entry.
    click_row(3);
    click("Udalit");  // the last entry: the selection moves to the new last row
    EXPECT_EQ(rows(), (Rows{{u("a"), u("1")}, {u("c"), u("3")}}));
    EXPECT_EQ(table()->currentRow(), 2);

    // The first click deletes row 2 and the selection moves to row 1; the second click deletes
    // that, leaving only the heading row.
    click("Udalit");
    click("Udalit");  // the only one left
    EXPECT_EQ(editor.behaviour().used_rows(), 1);
    EXPECT_EQ(table()->rowCount(), 1);
    EXPECT_EQ(table()->item(0, 0)->text(), u("ipp|Ruby"));
    EXPECT_EQ(table()->item(0, 1)->text(), u("bis"));
    EXPECT_EQ(enabled(), "00000");
    // After the list is emptied, a new entry starts again at row 1.
    add(u("z"), u("9"));
    EXPECT_EQ(rows(), (Rows{{u("z"), u("9")}}));
}

// ---- selection ----------------------------------------------------------------

TEST_F(Editor, ClicksOnTheHeadingsSelectNothing) {
    write_list(three_entries);
    open();
    click_row(2);
    QHeaderView* headings = table()->horizontalHeader();
    // x 10 falls in the first section and x 200 in the second (the first column is 140 wide). y 8
    // is mid-height in the 16-pixel strip. Each point gets a click, a double click and a release.
    for (const int x : {10, 200}) {
        QTest::mouseClick(headings->viewport(), Qt::LeftButton, {}, QPoint(x, 8));
        QTest::mouseDClick(headings->viewport(), Qt::LeftButton, {}, QPoint(x, 8));
        QTest::mouseRelease(headings->viewport(), Qt::LeftButton, {}, QPoint(x, 8));
    }
    EXPECT_EQ(table()->currentRow(), 2);
    EXPECT_TRUE(ipp_vv()->text().isEmpty());
    // The heading item lacks the selectable flag, so the heading row can never be selected.
    EXPECT_EQ(table()->item(0, 0)->flags() & Qt::ItemIsSelectable, Qt::NoItemFlags);
    // Any cells still selected must belong to row 2.
    for (const QTableWidgetItem* selected : table()->selectedItems()) EXPECT_EQ(selected->row(), 2);
}

TEST_F(Editor, KeyboardMovesTheSelectionBetweenEntriesOnly) {
    write_list(three_entries);
    open();
    table()->setFocus();
    // Up from row 1 stays on row 1, and Ctrl+Home lands on row 1, so the keyboard never reaches
    // the heading row.
    QTest::keyClick(table(), Qt::Key_Up);
    EXPECT_EQ(table()->currentRow(), 1);
    QTest::keyClick(table(), Qt::Key_Down);
    QTest::keyClick(table(), Qt::Key_Down);
    EXPECT_EQ(table()->currentRow(), 3);
    QTest::keyClick(table(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(table()->currentRow(), 1);
}

TEST_F(Editor, TabLeavesTheTableInOneStepAndTheCurrentRowStays) {
    write_list("a 1\r\nb 2\r\nc 3\r\nd 4\r\n");
    ListEditor& editor = open();
    click_row(2);
    table()->setFocus();
    // Tab leaves the table at once instead of moving between cells. save_spisok is enabled because
    // there are four entries.
    QTest::keyClick(table(), Qt::Key_Tab);
    EXPECT_EQ(editor.focusWidget(), button("save_spisok"));
    QTest::keyClick(button("save_spisok"), Qt::Key_Backtab);
    EXPECT_EQ(editor.focusWidget(), table());
    // Backtab skips Zamenit, which is disabled, and lands on Udalit.
    QTest::keyClick(table(), Qt::Key_Backtab);
    EXPECT_EQ(editor.focusWidget(), button("Udalit"));  // "Заменить" is off with no text typed
    EXPECT_EQ(table()->currentRow(), 2);
    // Deleting removes row 2, proving the current row survived the focus changes.
    click("Udalit");
    EXPECT_EQ(rows(), (Rows{{u("a"), u("1")}, {u("c"), u("3")}, {u("d"), u("4")}}));
    // With "Сохранить" off, Tab goes from the table round to the first field.
    click_row(1);
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_Tab);
    EXPECT_EQ(editor.focusWidget(), ipp_vv());
    EXPECT_EQ(table()->currentRow(), 1);
    EXPECT_TRUE(editor.isVisible());
}

TEST_F(Editor, TypingInTheTableMovesNoRow) {
    write_list("a 1\r\nb 2\r\nc 3\r\n");
    open();
    click_row(1);
    // Typing letters in an item view normally jumps to a matching row; here the current row must
    // stay at 1, and the delete that follows removes "a".
    QTest::keyClicks(table(), QStringLiteral("cb"));
    EXPECT_EQ(table()->currentRow(), 1);
    click("Udalit");
    EXPECT_EQ(rows(), (Rows{{u("b"), u("2")}, {u("c"), u("3")}}));
}

TEST_F(Editor, TheHighlightAlwaysShowsTheCurrentRow) {
    write_list("a 1\r\nb 2\r\nc 3\r\n");
    open();
    // Collects the rows whose first-column cell is selected, giving one number per highlighted
    // row.
    const auto highlighted = [this] {
        std::vector<int> shown;
        for (const QTableWidgetItem* cell : table()->selectedItems())
            if (cell->column() == 0) shown.push_back(cell->row());
        return shown;
    };
    click_row(2);
    // Below the rows, then a click with Ctrl that would take the highlight off its row.
    const QPoint below(20, table()->viewport()->height() - 4);
    ASSERT_FALSE(table()->indexAt(below).isValid());
    // After each click, the current row, the highlight and Udalit's enabled state must all be
    // unchanged.
    for (const auto& [modifiers, at] : {std::pair{Qt::KeyboardModifiers{}, below},
                                        std::pair{Qt::KeyboardModifiers{Qt::ControlModifier}, cell_centre(2)}}) {
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, modifiers, at);
        EXPECT_EQ(table()->currentRow(), 2);
        EXPECT_EQ(highlighted(), std::vector<int>{2});
        EXPECT_TRUE(button("Udalit")->isEnabled());
    }
    // A drag from one row to another: wherever the current row ends, the highlight is there.
    QTest::mousePress(table()->viewport(), Qt::LeftButton, {}, cell_centre(1));
    QTest::mouseMove(table()->viewport(), cell_centre(3));
    QTest::mouseRelease(table()->viewport(), Qt::LeftButton, {}, cell_centre(3));
    EXPECT_EQ(highlighted(), std::vector<int>{table()->currentRow()});
    // After the delete there are two entries, and the highlight follows the new current row.
    click("Udalit");
    EXPECT_EQ(editor_->behaviour().used_rows(), 3);
    EXPECT_EQ(highlighted(), std::vector<int>{table()->currentRow()});
}

// ---- save -----------------------------------------------------------------------

TEST_F(Editor, SaveOrdersLongestFindTextFirstAndWritesTheTabLayout) {
    ListEditor& editor = open();
    // No list file exists, so the error box is discarded first.
    boxes();  // the missing list
    add(u("a"), u("1"));
    add(u("abcdefg"), u("2"));
    add(u("abc"), u("3"));
    add(u("ab"), u("4"));
    click("save_spisok");
    EXPECT_TRUE(boxes().empty());
    // Entries are written longest find text first, as find text, then tabs, then the replacement,
    // then CRLF. The tab count shrinks as the text grows: 7 characters get four tabs, while one to
    // three characters get five.
    EXPECT_EQ(list_bytes(), "abcdefg\t\t\t\t2\r\nabc\t\t\t\t\t3\r\nab\t\t\t\t\t4\r\na\t\t\t\t\t1\r\n");
    // The table is re-sorted into the saved order as well.
    EXPECT_EQ(rows(), (Rows{{u("abcdefg"), u("2")}, {u("abc"), u("3")}, {u("ab"), u("4")}, {u("a"), u("1")}}));
    EXPECT_TRUE(editor.isVisible());
}

TEST_F(Editor, SaveDropsCommentsAndKeepsAnEmptyFindTextAsALeadingTab) {
    // Four entries, counting the indented "gone", which is why save is enabled here. The indented
    // line has an empty find text and the replacement "gone".
    write_list("// header\r\n  gone\r\nabcdefghijklmnopqrstuvwxyz q\r\nabcdefghijkl r\r\nabcdefghijklmnopqr s\r\n");
    open();
    click("save_spisok");
    // Texts of 26, 18 and 12 characters get one, two and three tabs. The empty find text is
    // written as a single leading tab.
    EXPECT_EQ(list_bytes(),
              "abcdefghijklmnopqrstuvwxyz\tq\r\n"
              "abcdefghijklmnopqr\t\ts\r\n"
              "abcdefghijkl\t\t\tr\r\n"
              "\tgone\r\n");
}

TEST_F(Editor, TextsAreSavedAsTypedAndReadBackAsTheReaderCutsThem) {
    write_list("a 1\r\nb 2\r\nc 3\r\n");
    open();
    // The find text contains a space and the replacement contains a slash, and both are written as
    // typed.
    add(u("x y"), u("p/q"));
    click("save_spisok");
    // Equal lengths end where the editor's quick sort leaves them.
    EXPECT_EQ(list_bytes(), "x y\t\t\t\t\tp/q\r\nc\t\t\t\t\t3\r\na\t\t\t\t\t1\r\nb\t\t\t\t\t2\r\n");
    // Reading the file back splits "x y" at the space, so the reopened entry is x→y; the typed
    // text does not survive a round trip.
    open();
    EXPECT_EQ(rows()[0], (std::pair{u("x"), u("y")}));
}

TEST_F(Editor, UntouchedEntriesKeepTheirBytesAndCyrillicIsShownAndWritten) {
    // "abcdefgh" + 0x98 -> "при"; "АБВГДЕ" -> "Ё"; "кот" -> 0x98 + "x", in the written layout.
    const std::string list =
        "abcdefgh\x98\t\t\t\t\xEF\xF0\xE8\r\n"
        "\xC0\xC1\xC2\xC3\xC4\xC5\t\t\t\t\xA8\r\n"
        "\xEA\xEE\xF2\t\t\t\t\t\x98x\r\n";
    write_list(list);
    open();
    // Bytes with no character in the code page are shown as U+FFFD.
    EXPECT_EQ(rows(), (Rows{{u("abcdefgh\uFFFD"), u("при")}, {u("АБВГДЕ"), u("Ё")}, {u("кот"), u("\uFFFDx")}}));

    // Loaded into the fields and put back unedited, an entry keeps its bytes too.
    double_click_row(3);
    click("Zamenit");
    EXPECT_TRUE(boxes().empty());
    add(u("ё"), u("е"));
    click("save_spisok");
    EXPECT_TRUE(boxes().empty());
    // The saved file is the original bytes plus one new line, so the untouched entries keep their
    // exact bytes.
    EXPECT_EQ(list_bytes(), list + "\xB8\t\t\t\t\t\xE5\r\n");

    // An edited text with a byte the code page lacks cannot be written.
    double_click_row(3);
    // Once edited, a text holding U+FFFD is refused with one box.
    type_into(bis_vv(), u("y"));
    click("Zamenit");
    EXPECT_EQ(boxes().size(), 1u);
}

// ---- closing --------------------------------------------------------------------

TEST_F(Editor, CloseWithThreeEntriesLeavesTheFileAndWithFourSavesIt) {
    write_list(three_entries);
    ListEditor& editor = open();
    // With three entries, Zakrit hides the dialog as accepted and leaves the file byte for byte,
    // including its comments and mixed line ends.
    click("Zakrit");
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(list_bytes(), three_entries);

    ListEditor& again = open();
    // The fourth entry makes closing save the list: sorted, with the comment and the "/x" dropped.
    add(u("abcde"), u("5"));
    click("Zakrit");
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(list_bytes(), "abcde\t\t\t\t\t5\r\nabcd\t\t\t\t\t4\r\nabc\t\t\t\t\t3\r\nab\t\t\t\t\t2\r\n");
}

TEST_F(Editor, CloseBoxClosesWithoutSaving) {
    write_list("a 1\r\nb 2\r\nc 3\r\nd 4\r\n");
    ListEditor& editor = open();
    add(u("longer"), u("x"));
    EXPECT_TRUE(button("save_spisok")->isEnabled());
    // Closing the window accepts nothing and saves nothing, even though save is enabled.
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_EQ(list_bytes(), "a 1\r\nb 2\r\nc 3\r\nd 4\r\n");
}

TEST_F(Editor, EscDoesNothingAndEnterPressesOnlyTheFocusedButton) {
    write_list("a 1\r\nb 2\r\nc 3\r\nd 4\r\n");
    ListEditor& editor = open();
    // Esc does not close the dialog, whether the focus is on a field, the table or a button.
    for (QWidget* focused : std::vector<QWidget*>{ipp_vv(), table(), button("Zakrit")}) {
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Escape);
        EXPECT_TRUE(editor.isVisible());
    }
    type(u("typed"), u("t"));
    ipp_vv()->setFocus();
    // Return and Enter in the fields add nothing, so the count stays at five: the heading plus
    // four entries.
    QTest::keyClick(ipp_vv(), Qt::Key_Return);
    QTest::keyClick(bis_vv(), Qt::Key_Enter);
    EXPECT_EQ(editor.behaviour().used_rows(), 5);  // no default button took the Enter
    EXPECT_TRUE(editor.isVisible());

    // Return on the focused Dobavit adds the typed entry but does not write the file.
    button("Dobavit")->setFocus();
    QTest::keyClick(button("Dobavit"), Qt::Key_Return);
    EXPECT_EQ(editor.behaviour().used_rows(), 6);
    EXPECT_EQ(list_bytes(), "a 1\r\nb 2\r\nc 3\r\nd 4\r\n");
    // Enter on the focused Zakrit closes the dialog and saves five entries, with the 5-character
    // "typed" sorting first.
    button("Zakrit")->setFocus();
    QTest::keyClick(button("Zakrit"), Qt::Key_Enter);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(list_bytes().substr(0, 7), "typed\t\t");
}

// ---- failed saves ---------------------------------------------------------------

TEST_F(Editor, FailedSaveOnCloseKeepsTheEditorOpenWithItsEntries) {
    // A folder where the list file should be: it can be neither read nor replaced.
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("ippmain.txt/inside")));
    // The list path is a folder, so opening reports one box.
    ListEditor& editor = open();
    EXPECT_EQ(boxes().size(), 1u);
    add(u("a"), u("1"));
    add(u("abc"), u("3"));
    add(u("ab"), u("2"));
    add(u("abcd"), u("4"));
    // The save attempted on close fails with a create error and the editor stays open. The rows
    // are already sorted, so sorting happens before the write fails.
    click("Zakrit");
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageBox::Kind::error);
    EXPECT_EQ(shown[0].text, u("Cannot create file ") + list_path() + u("."));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(rows(), (Rows{{u("abcd"), u("4")}, {u("abc"), u("3")}, {u("ab"), u("2")}, {u("a"), u("1")}}));
    // The folder and its contents are untouched, and no regular file is left in the program
    // folder.
    EXPECT_TRUE(QFileInfo(list_path()).isDir());
    EXPECT_TRUE(QFileInfo(list_path() + u("/inside")).isDir());
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList());  // no temp file left behind

    // An explicit save fails the same way, again with one box.
    click("save_spisok");
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(editor.isVisible());
}

#ifdef __linux__
// Marks a folder immutable (nothing can be created in it, by root neither) while alive.
class ImmutableFolder {
public:
    // Opens the folder read-only only to get a descriptor for the flag ioctls.
    explicit ImmutableFolder(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY)) {
        int flags = 0;
        // If opening or reading the flags fails, set_ stays false and the folder is left alone.
        if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return;
        flags |= FS_IMMUTABLE_FL;
        // Setting the immutable flag needs the CAP_LINUX_IMMUTABLE capability, so this can fail;
        // set_ records whether it succeeded.
        set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // Clears the flag only if this object set it, so the temporary folder can be deleted
    // afterwards. As a local in the test, it is destroyed before the fixture's folder.
    ~ImmutableFolder() {
        int flags = 0;
        if (set_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    // Copying is forbidden because two copies would each clear the flag and close the same
    // descriptor.
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;
    bool set() const { return set_; }

private:
    int fd_;
    bool set_ = false;
};

TEST_F(Editor, AFolderThatTakesNoNewFilesStillHasItsListSaved) {
    write_list("// mine\r\na 1\r\nbb 2\r\nccc 3\r\ndddd 4\r\n");
    ListEditor& editor = open();
    // The fifth entry makes the list saveable. The lock is taken only afterwards, so loading and
    // adding are unaffected.
    add(u("eeeee"), u("5"));
    // The list file itself stays writable, so it is written in place.
    const ImmutableFolder locked(folder_.path());
    // The test is skipped where the flag cannot be set, for example without the needed capability.
    if (!locked.set()) GTEST_SKIP() << "this file system cannot mark a folder immutable";
    // Closing saves with no box: five entries, sorted, with the comment dropped.
    click("Zakrit");
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(list_bytes(),
              "eeeee\t\t\t\t\t5\r\ndddd\t\t\t\t\t4\r\nccc\t\t\t\t\t3\r\nbb\t\t\t\t\t2\r\na\t\t\t\t\t1\r\n");
}
#endif

// ---- opening through the main window's helper -----------------------------------

TEST_F(Editor, ShowReduprOpensTheListModallyAndDestroysTheEditorAfterwards) {
    write_list("r1 x\r\n", "rubymain.txt");
    // Filled by the inner call with what it saw of the open editor.
    QStringList seen;
    // Runs inside the editor's modal loop, after it has loaded its list.
    QMetaObject::invokeMethod(
        qApp,
        [&seen] {
            // The outer call is posted first and first runs inside the editor's modal loop; it
            // then posts the inner call, which runs on a later pass of that same loop.
            QMetaObject::invokeMethod(
                qApp,
                [&seen] {
                    // Looks for a visible ListEditor among the top-level windows.
                    ListEditor* shown = nullptr;
                    for (QWidget* window : QApplication::topLevelWidgets())
                        if (auto* editor = qobject_cast<ListEditor*>(window); editor && editor->isVisible())
                            shown = editor;
                    if (!shown) return;
                    // Records whether the editor is the active modal widget, then its list path
                    // and first entry.
                    seen << (QApplication::activeModalWidget() == shown ? u("modal") : u("not modal"));
                    auto* spisok = shown->findChild<QTableWidget*>(QStringLiteral("Spisok"));
                    seen << from_engine_path(shown->behaviour().list_file()) << spisok->item(1, 0)->text();
                    // Pressing Zakrit ends the modal loop, letting show_list_editor return.
                    shown->findChild<QPushButton*>(QStringLiteral("Zakrit"))->click();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    // Blocks in the editor's modal loop until the queued calls close it.
    zanver::qt::show_list_editor(nullptr, Dialect::ruby, program_folder(), dialogs_);
    EXPECT_EQ(seen, (QStringList{u("modal"), list_path("rubymain.txt"), u("r1")}));
    // After the helper returns, no top-level ListEditor remains; this test never called open(), so
    // editor_ is null.
    for (QWidget* window : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<ListEditor*>(window), nullptr);
}

}  // namespace
