#pragma once
// What the list editor's behaviour (Tzanver_redupr) asks of the view that draws it.
#include <cstdint>

#include "window/message_view.h"

namespace zanver::window {

// Parts of the editor whose state has changed and wants drawing again.
enum class EditorPart : std::uint8_t {
    rows = 1,       // the table's rows (count and texts), the heading row included
    selection = 2,  // the selected row
    fields = 4,     // ipp_vv and bis_vv
    buttons = 8,    // which buttons are enabled (Kn_control)
};
using EditorParts = std::uint8_t;
constexpr EditorParts operator|(EditorPart a, EditorPart b) {
    return static_cast<EditorParts>(static_cast<EditorParts>(a) | static_cast<EditorParts>(b));
}
constexpr bool has(EditorParts parts, EditorPart part) { return (parts & static_cast<EditorParts>(part)) != 0; }

// The editor's input fields, to give one the focus.
enum class EditorField { ipp_vv, bis_vv };

class EditorView : public MessageView {
public:
    // Draws the parts named from the editor's state. Fields drawn here are not edits: the
    // view does not hand them back as typed text.
    virtual void show_parts(EditorParts parts) = 0;
    // Scrolls the table so that `row` is the first row shown below the headings.
    virtual void show_row_at_top(int row) = 0;
    virtual void focus(EditorField field) = 0;
    // The editor closes (with the OK result).
    virtual void close_editor() = 0;
};

}  // namespace zanver::window
