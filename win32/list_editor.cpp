#include "win32/list_editor.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <utility>

#include "win32/control_ids.h"
#include "win32/dpi.h"
#include "win32/form.h"
#include "win32/message_loop.h"
#include "win32/wide_text.h"

namespace zanver::win32 {

namespace {

constexpr const wchar_t* class_name = L"Tzanver_redupr";
// Dialog border: not resizable, no minimise or maximise box.
constexpr DWORD window_style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD window_ex_style = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

using namespace editor_ids;

void init_common_controls() {
    static const bool done = [] {
        INITCOMMONCONTROLSEX common{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
        return InitCommonControlsEx(&common) != FALSE;
    }();
    (void)done;
}

// What a field holds, as the list file would take it: nothing held when the code page
// cannot write one of its characters.
window::FieldText field_text(HWND edit) {
    const std::optional<std::string> bytes = code_page_from_wide(window_text(edit));
    return bytes ? window::FieldText{*bytes, true} : window::FieldText{{}, false};
}

// The height of the table's rows as it lays them out.
int measured_row_height(HWND list) {
    const int count = ListView_GetItemCount(list);
    if (count == 0) ListView_SetItemCountEx(list, 1, LVSICF_NOSCROLL);
    RECT row{};
    const bool measured = ListView_GetItemRect(list, 0, &row, LVIR_BOUNDS) != FALSE;
    if (count == 0) ListView_SetItemCountEx(list, 0, LVSICF_NOSCROLL);
    return measured ? row.bottom - row.top : 0;
}

// The table keeps its vertical scroll bar at all times, as a grid does: while every row
// fits, the ListView would drop the bar, so its frame is recalculated with the bar kept in
// it, and the bar is shown disabled until there is something to scroll.
void keep_vertical_bar(HWND list) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(list, GWL_STYLE));
    if (!(style & WS_VSCROLL)) SetWindowLongPtrW(list, GWL_STYLE, static_cast<LONG_PTR>(style | WS_VSCROLL));
}

void show_vertical_bar_state(HWND list) {
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(list, SB_VERT, &bar);
    const bool rows_fit = ListView_GetItemCount(list) <= ListView_GetCountPerPage(list);
    if (rows_fit) {
        // An empty range keeps the bar (SIF_DISABLENOSCROLL) and shows it disabled.
        bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        bar.nMin = 0;
        bar.nMax = 0;
        bar.nPage = 0;
        bar.nPos = 0;
        SetScrollInfo(list, SB_VERT, &bar, TRUE);
    }
    EnableScrollBar(list, SB_VERT, rows_fit ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
}

}  // namespace

LRESULT CALLBACK ListEditor::table_proc(HWND list, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                        DWORD_PTR editor) {
    if (message == WM_NCCALCSIZE) keep_vertical_bar(list);
    auto* self = reinterpret_cast<ListEditor*>(editor);
    if (message == WM_KEYDOWN || message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) self->past_entries_ = false;
    const LRESULT result = DefSubclassProc(list, message, wparam, lparam);
    // A key that moved past the last entry (End, Page Down, Down on the last one) onto the
    // blank rows stops on the last entry.
    if (message == WM_KEYDOWN && self->past_entries_ && self->behaviour_.row_count() > 1) {
        self->past_entries_ = false;
        self->behaviour_.SpisokClick(self->behaviour_.row_count() - 1);
        self->show_selection();
        ListView_EnsureVisible(list, self->behaviour_.row_count() - 2, FALSE);
    }
    switch (message) {
    case WM_NCDESTROY: RemoveWindowSubclass(list, &ListEditor::table_proc, 0); break;
    case WM_SIZE:
    case LVM_SETITEMCOUNT:
    case LVM_DELETEALLITEMS:
    case LVM_SETIMAGELIST:
    case WM_SETFONT: show_vertical_bar_state(list); break;
    default: break;
    }
    return result;
}

ListEditor::ListEditor(HWND owner, Dialect dialect, const std::string& program_folder, Dialogs& dialogs)
    : dialogs_(dialogs), behaviour_(*this, dialect, program_folder), owner_(owner) {
    init_common_controls();
    create({class_name, window_style, window_ex_style, nullptr}, owner, window::editor_form());
    SendMessageW(control(ipp_vv), EM_SETLIMITTEXT, 0, 0);
    SendMessageW(control(bis_vv), EM_SETLIMITTEXT, 0, 0);
    HWND list = control(Spisok);
    SetWindowSubclass(list, &ListEditor::table_proc, 0, reinterpret_cast<DWORD_PTR>(this));
    ListView_SetExtendedListViewStyle(list, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    for (int column = 0; column < 2; ++column) {
        LVCOLUMNW heading{};
        heading.mask = LVCF_TEXT | LVCF_WIDTH;
        heading.pszText = const_cast<wchar_t*>(L"");
        ListView_InsertColumn(list, column, &heading);
    }
    lay_out(dpi::of(window_));
    // Nothing is usable before the list is loaded, but closing.
    for (int id : {Dobavit, Zamenit, Udalit, Izmen, save_spisok}) EnableWindow(control(id), FALSE);
    show_parts(static_cast<window::EditorParts>(window::EditorPart::rows));
    // Centred over the main window, and whole on its monitor.
    RECT over{};
    RECT own{};
    GetWindowRect(owner ? owner : GetDesktopWindow(), &over);
    GetWindowRect(window_, &own);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromRect(&over, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    const RECT& work = monitor.rcWork;
    const int left = std::clamp<int>(over.left + ((over.right - over.left) - width) / 2, work.left,
                                     std::max<int>(work.left, work.right - width));
    const int top = std::clamp<int>(over.top + ((over.bottom - over.top) - height) / 2, work.top,
                                    std::max<int>(work.top, work.bottom - height));
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

ListEditor::~ListEditor() {
    if (window_) DestroyWindow(window_);
    if (font_) DeleteObject(font_);
    if (table_font_) DeleteObject(table_font_);
    if (row_height_) ImageList_Destroy(row_height_);
}

void ListEditor::lay_out(UINT dpi) {
    if (font_) DeleteObject(font_);
    if (table_font_) DeleteObject(table_font_);
    font_ = dpi::message_font(dpi);
    table_font_ =
        CreateFontW(-dpi::scale(12, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, OEM_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Terminal");
    const window::Form& form = window::editor_form();
    dpi::set_client_size(window_, form.width, form.height, dpi);
    place_controls(window_, control_specs(form), dpi, font_);
    HWND list = control(Spisok);
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(table_font_), TRUE);
    // Rows as high as the images of an image list that shows none; the list adds its own
    // padding, so the images are made as much smaller as it adds.
    const int wanted = dpi::scale(window::editor_row_height, dpi);
    int image_height = wanted;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (row_height_) ImageList_Destroy(row_height_);
        row_height_ = ImageList_Create(1, image_height, ILC_COLOR32, 1, 0);
        ListView_SetImageList(list, row_height_, LVSIL_SMALL);
        const int measured = measured_row_height(list);
        if (measured <= 0 || measured == wanted || image_height + wanted - measured < 1) break;
        image_height += wanted - measured;
    }
    ListView_SetColumnWidth(list, 0, dpi::scale(window::editor_find_column_width, dpi));
    ListView_SetColumnWidth(list, 1, dpi::scale(window::editor_replace_column_width, dpi));
}

// --- drawing the state ---

void ListEditor::set_field(int id, const std::string& bytes) {
    const std::wstring text = wide_from_code_page(bytes);
    HWND edit = control(id);
    if (window_text(edit) == text) return;
    drawing_ = true;
    SetWindowTextW(edit, text.c_str());
    drawing_ = false;
}

void ListEditor::show_selection() {
    HWND list = control(Spisok);
    // Moving the highlight scrolls nothing: the list may stand with a new row at the top.
    const int top = ListView_GetTopIndex(list);
    drawing_ = true;
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    const int row = behaviour_.selected_row();
    if (row >= 1 && row < behaviour_.row_count())
        ListView_SetItemState(list, row - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    drawing_ = false;
    scroll_to_top_index(top);
}

void ListEditor::scroll_to_top_index(int top) {
    HWND list = control(Spisok);
    RECT item{};
    const int now = ListView_GetTopIndex(list);
    if (now == top || !ListView_GetItemRect(list, 0, &item, LVIR_BOUNDS)) return;
    ListView_Scroll(list, 0, (top - now) * (item.bottom - item.top));
}

void ListEditor::show_parts(window::EditorParts parts) {
    HWND list = control(Spisok);
    if (has(parts, window::EditorPart::rows)) {
        // Row 0, the headings, is the ListView's header; rows 1 to N are its items.
        const Entry& headings = behaviour_.rows().front();
        for (int column = 0; column < 2; ++column) {
            std::wstring text = wide_from_code_page(column == 0 ? headings.find : headings.replace);
            LVCOLUMNW heading{};
            heading.mask = LVCF_TEXT;
            heading.pszText = text.data();
            ListView_SetColumn(list, column, &heading);
        }
        drawing_ = true;
        ListView_SetItemCountEx(list, behaviour_.row_count() - 1 + room_rows_, LVSICF_NOSCROLL);
        drawing_ = false;
        InvalidateRect(list, nullptr, FALSE);
    }
    if (has(parts, window::EditorPart::selection) || has(parts, window::EditorPart::rows)) show_selection();
    if (has(parts, window::EditorPart::fields)) {
        if (behaviour_.ipp_vv().held) set_field(ipp_vv, behaviour_.ipp_vv().bytes);
        if (behaviour_.bis_vv().held) set_field(bis_vv, behaviour_.bis_vv().bytes);
    }
    if (has(parts, window::EditorPart::buttons)) {
        const window::EditorButtons& buttons = behaviour_.buttons();
        HWND focus = GetFocus();
        for (const auto& [id, enabled] : {std::pair{Dobavit, buttons.Dobavit}, std::pair{Zamenit, buttons.Zamenit},
                                          std::pair{Udalit, buttons.Udalit}, std::pair{Izmen, buttons.Izmen},
                                          std::pair{save_spisok, buttons.save_spisok}}) {
            // A button that goes off while it has the focus hands it to the next part.
            if (!enabled && focus == control(id)) SetFocus(GetNextDlgTabItem(window_, focus, FALSE));
            EnableWindow(control(id), enabled ? TRUE : FALSE);
        }
    }
}

// A ListView scrolls no further than its last full page, so a row near the end reaches
// the top only with blank rows after the entries: as many as that takes, kept until the
// next time (they are no entries: they show nothing and take no selection).
void ListEditor::show_row_at_top(int row) {
    HWND list = control(Spisok);
    if (row < 1) return;
    const int entries = behaviour_.row_count() - 1;
    room_rows_ = std::max(0, row - 1 + ListView_GetCountPerPage(list) - entries);
    drawing_ = true;
    ListView_SetItemCountEx(list, entries + room_rows_, LVSICF_NOSCROLL);
    drawing_ = false;
    scroll_to_top_index(row - 1);
}

void ListEditor::focus(window::EditorField field) {
    SetFocus(control(field == window::EditorField::ipp_vv ? ipp_vv : bis_vv));
}

void ListEditor::close_editor() { closed_ = true; }

void ListEditor::show_error(const std::string& message) { dialogs_.error(window_, message); }
void ListEditor::show_message(const std::string& text) { dialogs_.plain(window_, text); }

// --- the modal loop ---

void ListEditor::run_modal() {
    open_modal();
    while (handle_messages()) WaitMessage();
    close_modal();
}

bool ListEditor::handle_messages() {
    MSG message{};
    while (!closed_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The program is ending: the quit goes on to the main loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        dispatch(message);
    }
    return !closed_;
}

void ListEditor::open_modal() {
    if (owner_) EnableWindow(owner_, FALSE);
    ShowWindow(window_, SW_SHOW);
    SetFocus(control(ipp_vv));
    UpdateWindow(window_);
    // Loading waits until the window is up, so a failure box appears over the editor.
    behaviour_.FormActivate();
}

void ListEditor::close_modal() {
    // The owner is enabled again before the editor goes, so it gets the activation back.
    if (owner_) EnableWindow(owner_, TRUE);
    DestroyWindow(window_);
    if (owner_) SetActiveWindow(owner_);
}

// --- messages ---

void ListEditor::command(int id, int code, HWND from) {
    if (code == EN_CHANGE && !drawing_) {
        if (id == ipp_vv) behaviour_.ipp_vvChange(field_text(from));
        if (id == bis_vv) behaviour_.bis_vvChange(field_text(from));
        return;
    }
    if (code != BN_CLICKED) return;
    switch (id) {
    case Dobavit: behaviour_.DobavitClick(); break;
    case Zamenit: behaviour_.ZamenitClick(); break;
    case Udalit: behaviour_.UdalitClick(); break;
    case Izmen: behaviour_.IzmenClick(); break;
    case save_spisok: behaviour_.save_spisokClick(); break;
    case Zakrit: behaviour_.ZakritClick(); break;
    default: break;
    }
}

LRESULT ListEditor::notify(const NMHDR& header) {
    if (header.idFrom != static_cast<UINT_PTR>(Spisok)) return 0;
    switch (header.code) {
    case LVN_GETDISPINFOW: {
        auto& shown = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header));
        const int row = shown.item.iItem + 1;
        if ((shown.item.mask & LVIF_TEXT) && shown.item.cchTextMax > 0) {
            // The blank rows after the entries show nothing.
            cell_text_.clear();
            if (row >= 1 && row < behaviour_.row_count()) {
                const Entry& entry = behaviour_.rows()[static_cast<std::size_t>(row)];
                cell_text_ = wide_from_code_page(shown.item.iSubItem == 0 ? entry.find : entry.replace);
            }
            lstrcpynW(shown.item.pszText, cell_text_.c_str(), shown.item.cchTextMax);
        }
        return 0;
    }
    case LVN_ITEMCHANGED: {
        // The cursor keys (or a click) moved the current row.
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if (!drawing_ && change.iItem >= 0 && (change.uNewState & LVIS_SELECTED) &&
            !(change.uOldState & LVIS_SELECTED)) {
            behaviour_.SpisokClick(change.iItem + 1);
            // A blank row after the entries takes no selection: the highlight goes back.
            if (change.iItem + 1 >= behaviour_.row_count()) {
                past_entries_ = true;
                show_selection();
            }
        }
        return 0;
    }
    case NM_CUSTOMDRAW: return custom_draw(reinterpret_cast<NMLVCUSTOMDRAW&>(const_cast<NMHDR&>(header)));
    case NM_CLICK:
    case NM_DBLCLK: {
        const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
        behaviour_.SpisokClick(click.iItem >= 0 ? click.iItem + 1 : -1);
        // A click beside the rows takes no highlight off: the selected row stays shown.
        show_selection();
        if (header.code == NM_DBLCLK) behaviour_.Klik_v_Spiske();
        return 0;
    }
    default: return 0;
    }
}

// The selected row in the system's highlight colours, with or without the focus: the
// ListView would draw it a pale grey while a button or a field has the focus, easy to take
// for any other row, and Udalit acts on it.
LRESULT ListEditor::custom_draw(NMLVCUSTOMDRAW& draw) {
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        const int row = static_cast<int>(draw.nmcd.dwItemSpec) + 1;
        if (row == behaviour_.selected_row() && row >= 1 && row < behaviour_.row_count()) {
            // Drawn as a plain row in the highlight colours, so no pale selection covers them.
            draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED | CDIS_FOCUS);
            draw.clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
            draw.clrTextBk = GetSysColor(COLOR_HIGHLIGHT);
            return CDRF_NEWFONT;
        }
        return CDRF_DODEFAULT;
    }
    default: return CDRF_DODEFAULT;
    }
}

LRESULT ListEditor::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND:
        if (lparam != 0) command(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam));
        return 0;
    case WM_NOTIFY: return notify(*reinterpret_cast<const NMHDR*>(lparam));
    case WM_PRINTCLIENT:
    case WM_ERASEBKGND: return fill_background(reinterpret_cast<HDC>(wparam));
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // The group box on the window colour.
        SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_DPICHANGED:
        lay_out(HIWORD(wparam));
        move_to_suggested_place(lparam);
        return 0;
    case WM_CLOSE:
        // The close box (or Alt+F4) closes without saving.
        closed_ = true;
        return 0;
    default: break;
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace zanver::win32
