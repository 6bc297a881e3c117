#include "window/list_editor.h"

#include <algorithm>

#include "core/replacement_list.h"
#include "io/file_error.h"
#include "io/safe_save.h"
#include "io/text_files.h"

namespace zanver::window {

Tzanver_redupr::Tzanver_redupr(EditorView& view, Dialect dialect, const std::string& program_folder)
    : view_(view), dialect_(dialect), list_file_(program_folder + std::string(list_file_name(dialect))) {
    set_headings();
}

std::vector<Entry> Tzanver_redupr::entries() const {
    const auto end = rows_.begin() + std::clamp(used_rows_, 1, row_count());
    return {rows_.begin() + 1, end};
}

void Tzanver_redupr::set_headings() {
    if (rows_.empty()) rows_.emplace_back();
    rows_[0] = {find_heading, replace_heading};
}

void Tzanver_redupr::empty_fields() {
    ipp_vv_ = {};
    bis_vv_ = {};
}

bool Tzanver_redupr::typed_entry(Entry& entry) {
    if (ipp_vv_.held && bis_vv_.held) {
        entry = {ipp_vv_.bytes, bis_vv_.bytes};
        return true;
    }
    // Never written as other characters: the user sees what cannot be kept and fixes it.
    view_.show_message(refused_text);
    view_.focus(ipp_vv_.held ? EditorField::bis_vv : EditorField::ipp_vv);
    return false;
}

// --- handlers ---

void Tzanver_redupr::FormActivate() {
    used_rows_ = 1;
    selected_row_ = 1;
    set_headings();
    try {
        load_spisok();
    } catch (...) {
        // The dialog stays open with the headings and no entries.
        view_.show_parts(EditorPart::rows | EditorPart::selection);
        show_current_failure(view_);
    }
    Kn_control();
    view_.focus(EditorField::ipp_vv);
}

void Tzanver_redupr::load_spisok() {
    rows_.resize(1);
    used_rows_ = 1;
    read_text_file(temp1, list_file_);
    const std::vector<Entry> list = parse_spisok(temp1);
    rows_.insert(rows_.end(), list.begin(), list.end());
    used_rows_ = row_count();
    view_.show_parts(EditorPart::rows | EditorPart::selection);
}

void Tzanver_redupr::DobavitClick() {
    Entry entry;
    if (!typed_entry(entry)) return;
    // New entries always go to the row the counter names, whatever row is selected.
    if (used_rows_ >= row_count()) rows_.emplace_back();
    rows_[static_cast<std::size_t>(used_rows_)] = std::move(entry);
    view_.show_parts(EditorPart::rows | EditorPart::selection);
    view_.show_row_at_top(used_rows_);
    empty_fields();
    ++used_rows_;
    Kn_control();
    view_.show_parts(EditorPart::fields | EditorPart::selection);
    view_.focus(EditorField::ipp_vv);
}

void Tzanver_redupr::Klik_v_Spiske() {
    if (entry_selected()) {
        const Entry& entry = rows_[static_cast<std::size_t>(selected_row_)];
        ipp_vv_ = {entry.find, true};
        bis_vv_ = {entry.replace, true};
        view_.show_parts(static_cast<EditorParts>(EditorPart::fields));
    }
    Kn_control();
    view_.focus(EditorField::ipp_vv);
}

void Tzanver_redupr::ZamenitClick() {
    if (!entry_selected()) return;
    Entry entry;
    if (!typed_entry(entry)) return;
    rows_[static_cast<std::size_t>(selected_row_)] = std::move(entry);
    empty_fields();
    view_.show_parts(EditorPart::rows | EditorPart::fields);
    Kn_control();
    view_.focus(EditorField::ipp_vv);
}

void Tzanver_redupr::UdalitClick() {
    if (!entry_selected()) return;
    // The rows below move up by one; the last row goes.
    rows_.erase(rows_.begin() + selected_row_);
    --used_rows_;
    // The same row now holds the next entry; after the last entry, the new last one.
    selected_row_ = std::max(1, std::min(selected_row_, used_rows_ - 1));
    view_.show_parts(EditorPart::rows | EditorPart::selection);
    Kn_control();
}

void Tzanver_redupr::save() {
    std::vector<Entry> list = entries();
    sort_spisok(list);
    std::copy(list.begin(), list.end(), rows_.begin() + 1);
    view_.show_parts(static_cast<EditorParts>(EditorPart::rows));
    temp1 = format_spisok(list);
    // The old list stays whole when saving fails; a linked list is saved where it lives.
    replace_file_bytes(list_file_, temp1.to_bytes(), FileFailure::cannot_create);
}

bool Tzanver_redupr::save_spisokClick() {
    try {
        save();
    } catch (...) {
        show_current_failure(view_);
        return false;
    }
    return true;
}

void Tzanver_redupr::ZakritClick() {
    // Keeps the editor open when saving fails, so no edits are lost.
    if (buttons_.save_spisok && !save_spisokClick()) return;
    view_.close_editor();
}

void Tzanver_redupr::SpisokClick(int row) {
    if (row >= 1 && row < row_count() && row != selected_row_) {
        selected_row_ = row;
        view_.show_parts(static_cast<EditorParts>(EditorPart::selection));
    }
    Kn_control();
}

void Tzanver_redupr::ipp_vvChange(const FieldText& text) {
    ipp_vv_ = text;
    all_vvChange();
}

void Tzanver_redupr::bis_vvChange(const FieldText& text) { bis_vv_ = text; }

void Tzanver_redupr::Kn_control() {
    const bool selected = entry_selected();
    const bool typed = !ipp_vv_.empty();
    EditorButtons buttons;
    buttons.Dobavit = typed;
    buttons.Zamenit = typed && selected;
    buttons.Udalit = selected;
    buttons.Izmen = selected;
    // Saving needs four entries or more.
    buttons.save_spisok = used_rows_ >= 5;
    if (buttons == buttons_) return;
    buttons_ = buttons;
    view_.show_parts(static_cast<EditorParts>(EditorPart::buttons));
}

}  // namespace zanver::window
