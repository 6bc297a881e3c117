#pragma once
// The replacement list editor, Tzanver_redupr, on the Windows API: a modal window that draws
// the state of the toolkit-free editor (window/list_editor.h) and forwards the user's events
// to it. The table is a ListView in report mode; its heading row is the ListView's header.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "win32/dialogs.h"
#include "win32/form.h"
#include "window/list_editor.h"

namespace zanver::win32 {

class ListEditor final : public FormWindow, public window::EditorView {
public:
    // Shows its boxes through `dialogs`, which outlives it.
    ListEditor(HWND owner, Dialect dialect, const std::string& program_folder, Dialogs& dialogs = system_dialogs());
    ~ListEditor() override;
    ListEditor(const ListEditor&) = delete;
    ListEditor& operator=(const ListEditor&) = delete;

    // Shows the editor, disables its owner and handles messages until the editor closes.
    void run_modal();
    // The ends and the middle of run_modal: shows the editor over its disabled owner and
    // loads its list; handles the messages waiting for the thread, true while the editor
    // stays open (false too when the program is ending: the quit goes on to the main
    // loop); enables the owner again and destroys the editor.
    void open_modal();
    bool handle_messages();
    void close_modal();

    window::Tzanver_redupr& behaviour() { return behaviour_; }

    // window::EditorView.
    void show_parts(window::EditorParts parts) override;
    void show_row_at_top(int row) override;
    void focus(window::EditorField field) override;
    void close_editor() override;
    void show_error(const std::string& message) override;
    void show_message(const std::string& text) override;

private:
    // The table's own messages: its vertical scroll bar, and keys that go past the entries.
    static LRESULT CALLBACK table_proc(HWND list, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                       DWORD_PTR editor);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;
    void command(int id, int code, HWND from);
    LRESULT notify(const NMHDR& header);
    LRESULT custom_draw(NMLVCUSTOMDRAW& draw);
    void lay_out(UINT dpi);
    void set_field(int id, const std::string& bytes);
    void show_selection();
    // Scrolls the table so that item `top` is the first one below the headings.
    void scroll_to_top_index(int top);

    Dialogs& dialogs_;
    window::Tzanver_redupr behaviour_;
    HWND owner_;
    HFONT font_ = nullptr;             // buttons and fields
    HFONT table_font_ = nullptr;       // "Terminal", OEM character set
    HIMAGELIST row_height_ = nullptr;  // an empty image list that sets the rows' height
    std::wstring cell_text_;           // the text the table last asked for
    int room_rows_ = 0;                // blank rows after the entries, so a row near the end can be the top one
    bool past_entries_ = false;        // the table's highlight went onto a blank row
    bool drawing_ = false;             // changes made by drawing are no user events
    bool closed_ = false;
};

}  // namespace zanver::win32
