#pragma once
// Unit Izmenit without a toolkit: what the replacement list editor, Tzanver_redupr, does.
// It holds the table (row 0 the headings, rows 1 to N the entries, as the list file's
// bytes), the used-row counter, the selected row, the two input fields and the button
// states, and tells its EditorView what to draw.
#include <string>
#include <vector>

#include "core/dialect.h"
#include "core/replacement_list.h"
#include "core/text_buffer.h"
#include "window/editor_view.h"

namespace zanver::window {

// The headings of the table's row 0.
inline constexpr const char* find_heading = "ipp|Ruby";
inline constexpr const char* replace_heading = "bis";
// Shown when a field holds a character the list file's code page cannot hold.
inline constexpr const char* refused_text = "Текст содержит символы, которые нельзя записать в файл списка.";

// What an input field holds, as the list file would take it.
struct FieldText {
    std::string bytes;  // the text in the list's 8-bit code page, when `held`
    bool held = true;   // false: the text has a character the code page cannot hold
    bool empty() const { return held && bytes.empty(); }
    friend bool operator==(const FieldText&, const FieldText&) = default;
};

// Which buttons Kn_control leaves enabled.
struct EditorButtons {
    bool Dobavit = false;      // adds
    bool Zamenit = false;      // replaces the selected entry
    bool Udalit = false;       // deletes the selected entry
    bool Izmen = false;        // loads the selected entry (never visible)
    bool save_spisok = false;  // saves
    friend bool operator==(const EditorButtons&, const EditorButtons&) = default;
};

class Tzanver_redupr {
public:
    // An editor for `dialect`'s list file in `program_folder` (ending in a separator).
    Tzanver_redupr(EditorView& view, Dialect dialect, const std::string& program_folder);

    // The table: row 0 holds the headings; its row count is rows().size().
    const std::vector<Entry>& rows() const { return rows_; }
    int row_count() const { return static_cast<int>(rows_.size()); }
    // Used-row counter: table rows in use, the heading row included (N + 1 for N entries).
    int used_rows() const { return used_rows_; }
    // The table's current row: 1 when the dialog opens, never the heading row.
    int selected_row() const { return selected_row_; }
    // An entry is selected when the selected row is at least 1 and below the counter.
    bool entry_selected() const { return selected_row_ >= 1 && selected_row_ < used_rows_; }
    // The entries, rows 1 to N.
    std::vector<Entry> entries() const;
    const FieldText& ipp_vv() const { return ipp_vv_; }
    const FieldText& bis_vv() const { return bis_vv_; }
    const EditorButtons& buttons() const { return buttons_; }
    Dialect dialect() const { return dialect_; }
    // Full path of the list file this editor reads and writes.
    const std::string& list_file() const { return list_file_; }

    // --- events ---

    // The dialog is shown (once per opening): counter := 1, headings, the list loaded
    // (a missing file is reported and leaves no entries), Kn_control.
    void FormActivate();
    void DobavitClick();
    // Double click in the table, or Izmen: the selected entry into the fields.
    void Klik_v_Spiske();
    void IzmenClick() { Klik_v_Spiske(); }
    void ZamenitClick();
    void UdalitClick();
    // Saves; false (and the error box) when the file could not be written.
    bool save_spisokClick();
    // Saves when save_spisok is enabled, then closes. A failed save keeps the editor open,
    // so no edits are lost.
    void ZakritClick();
    // A click in the table (or the cursor keys) made `row` the current row; the heading
    // row cannot be selected.
    void SpisokClick(int row);
    // The user changed a field's text.
    void ipp_vvChange(const FieldText& text);
    void bis_vvChange(const FieldText& text);
    void all_vvChange() { Kn_control(); }
    void Kn_control();

    // --- steps ---

    // Reads the list file into the table; raises FileError "Cannot open file".
    void load_spisok();
    // Sorts the entries (the table shows the new order), writes the list file; raises
    // FileError "Cannot create file" and leaves the old file whole.
    void save();

private:
    void set_headings();
    void empty_fields();
    // The typed entry, or nothing (and the message) when a field cannot be held.
    bool typed_entry(Entry& entry);

    EditorView& view_;
    Dialect dialect_;
    std::string list_file_;
    std::vector<Entry> rows_;  // row 0: the headings
    int used_rows_ = 1;        // used-row counter, heading row included
    int selected_row_ = 1;
    FieldText ipp_vv_;  // find text being entered
    FieldText bis_vv_;  // replacement text being entered
    EditorButtons buttons_;
    TextBuffer temp1;  // lines of the list file being read or written
};

}  // namespace zanver::window
