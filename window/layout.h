#pragma once
// What the windows are made of, the same for both views: every control with its id, name,
// kind, caption and place at 96 DPI, listed in keyboard order. The views build their
// controls from these tables only, so moving a button or changing a caption is one edit
// here.
#include <span>

namespace zanver::window {

// The identifiers of the main window's controls (Tzanver_main), named after the controls.
namespace main_ids {
enum : int {
    ruby_bis_conv = 1001,  // converts a Ruby source
    ipp_bis_conv,          // converts an ipp source
    red_spisok_ruby,       // edits the Ruby list
    red_spisok_ipp,        // edits the ipp list
    AboutGrid,             // about panel
    program_label,         // the program's name and version
    contact,               // the contact label
    source_label,          // names the source field
    SpeedButton1,          // opens the file picker
    source_path,
    ssl_label,  // names the output field
    ssl_path,
    work_label,  // names the hidden working folder field
    work_path,   // hidden
    otladka,     // the debug check box
    vis,         // status
    Gauge1,
};
}  // namespace main_ids

// The identifiers of the list editor's controls (Tzanver_redupr).
namespace editor_ids {
enum : int {
    GroupBox1 = 2001,
    ipp_vv,
    bis_vv,
    Spisok,
    save_spisok,  // saves
    Dobavit,      // adds
    Zamenit,      // replaces the selected entry
    Udalit,       // deletes the selected entry
    Izmen,        // loads the selected entry into the fields, never visible
    Zakrit,       // saves if allowed, then closes
};
}  // namespace editor_ids

enum class ControlKind {
    push_button,
    check_box,
    field,   // a one-line text field
    label,   // text on the left of its room
    status,  // text centred in its room
    link,    // the contact label: bold, coloured, clicked on its text
    frame,   // a group box without a title, drawn around other controls
    picker,  // the flat button with a folder that opens the file picker
    gauge,
    table,  // the editor's list of entries
};

// How a control of the list editor follows the list's right edge, where a toolkit makes the
// list as wide as its columns and its own scroll bar and frame need.
enum class ListEdge {
    none,
    right,  // its right edge moves with the list's: it widens as the list does
    left,   // its left edge moves with the list's, its right edge stays
};

struct ControlPlace {
    int x, y, width, height;  // in the window's client area, at 96 DPI
};

struct Control {
    int id;
    const char* name;  // the control's own name, as the views and their tests call it
    ControlKind kind;
    const char* caption;  // UTF-8; empty where the view or the state puts the text
    ControlPlace place;
    int frame;    // the id of the frame drawn around it, 0 for none
    bool hidden;  // never shown and never focused
    ListEdge list_edge = ListEdge::none;
};

// Where `control` goes when the list is `list_widening` pixels wider than its place says
// (narrower when negative); the Windows view's list is as wide as its place.
inline ControlPlace place_of(const Control& control, int list_widening) {
    ControlPlace place = control.place;
    if (control.list_edge == ListEdge::right) place.width += list_widening;
    if (control.list_edge == ListEdge::left) {
        place.x += list_widening;
        place.width -= list_widening;
    }
    return place;
}

struct Form {
    const char* caption;  // the title bar
    int width, height;    // the client area at 96 DPI
    std::span<const Control> controls;
};

// The name of control `id` of `form`, or null when the form has no such control.
inline const char* control_name(const Form& form, int id) {
    for (const Control& control : form.controls)
        if (control.id == id) return control.name;
    return nullptr;
}

// The main window: red_spisok_ruby first (it takes the focus at start), then the other parts that
// take the focus, then those that take none; the group box last, beneath the labels it frames.
const Form& main_form();
// The list editor: the group box beneath its fields; Izmen is never shown.
const Form& editor_form();

// The editor's table: the height of a row and the widths of its two columns.
inline constexpr int editor_row_height = 16;
inline constexpr int editor_find_column_width = 140;
inline constexpr int editor_replace_column_width = 139;

}  // namespace zanver::window
