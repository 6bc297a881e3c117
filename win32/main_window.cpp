#include "win32/main_window.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "win32/control_ids.h"
#include "win32/dpi.h"
#include "win32/file_dialog.h"
#include "win32/form.h"
#include "win32/gauge.h"
#include "win32/list_editor.h"
#include "win32/message_loop.h"
#include "win32/shell_link.h"
#include "win32/wide_text.h"
#include "window/contact.h"

namespace zanver::win32 {

namespace {

constexpr const wchar_t* class_name = L"Tzanver_main";
// Fixed single border, system menu and minimise box, no maximise box.
constexpr DWORD window_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

constexpr UINT activate_message = WM_APP + 1;    // FormActivate, once the window is up
constexpr UINT field_left_message = WM_APP + 2;  // a path field lost the focus: to where?
constexpr UINT_PTR link_timer = 1;               // looks at the program a link started

constexpr COLORREF contact_purple = RGB(0x80, 0x00, 0x80);
constexpr COLORREF contact_green = RGB(0x00, 0x80, 0x00);

using namespace main_ids;

constexpr std::array<int, 5> action_controls{ipp_bis_conv, ruby_bis_conv, red_spisok_ipp, red_spisok_ruby,
                                             SpeedButton1};

using Main = window::Tzanver_main;

// The controls whose click goes to its handler as it is, with the notification it comes by.
struct Click {
    int id;
    WORD code;
    void (Main::*handler)();
};
// clang-format off
constexpr std::array<Click, 6> clicks{{
    {ipp_bis_conv,    BN_CLICKED,  &Main::ipp_bis_convClick},
    {ruby_bis_conv,   BN_CLICKED,  &Main::ruby_bis_convClick},
    {red_spisok_ipp,  BN_CLICKED,  &Main::red_spisok_ippClick},
    {red_spisok_ruby, BN_CLICKED,  &Main::red_spisok_rubyClick},
    {SpeedButton1,    BN_CLICKED,  &Main::SpeedButton1Click},
    {contact,         STN_CLICKED, &Main::contactClick},
}};
// clang-format on

// The path fields, with the handlers of a change of their text and of leaving them.
struct PathField {
    int id;
    void (Main::*change)(const std::string& text);
    void (Main::*exit)();
};
// clang-format off
constexpr std::array<PathField, 3> path_fields{{
    {source_path, &Main::source_pathChange, &Main::source_pathExit},
    {ssl_path,    &Main::ssl_pathChange,    &Main::ssl_pathExit},
    {work_path,   &Main::work_pathChange,   &Main::work_pathExit},
}};
// clang-format on

const PathField* path_field(int id) {
    const auto found =
        std::find_if(path_fields.begin(), path_fields.end(), [id](const PathField& field) { return field.id == id; });
    return found != path_fields.end() ? &*found : nullptr;
}

}  // namespace

MainWindow::MainWindow(Dialogs& dialogs) : dialogs_(dialogs), behaviour_(*this) {
    create({class_name, window_style, WS_EX_ACCEPTFILES, LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1))},
           nullptr, window::main_form());
    gauge_ = control(Gauge1);
    SetWindowSubclass(control(SpeedButton1), &MainWindow::picker_proc, 0, reinterpret_cast<DWORD_PTR>(this));
    SetWindowTextW(control(contact), wide_from_utf8(window::contact_name()).c_str());
    SendMessageW(control(source_path), EM_SETLIMITTEXT, 0, 0);
    SendMessageW(control(ssl_path), EM_SETLIMITTEXT, 0, 0);
    SendMessageW(control(work_path), EM_SETLIMITTEXT, 0, 0);
    lay_out(dpi::of(window_));
    centre_on_monitor();
    show_parts(static_cast<window::MainParts>(0xFF));  // every part
    // No more than a frame of converting between two rounds of messages.
    behaviour_.set_event_interval(std::chrono::milliseconds(16));
}

MainWindow::~MainWindow() {
    stop_watching_link();
    if (window_) DestroyWindow(window_);
    delete_fonts();
}

void MainWindow::show(int show_command) {
    ShowWindow(window_, show_command);
    if (!IsIconic(window_)) SetFocus(control(red_spisok_ruby));
    UpdateWindow(window_);
    maybe_activate();
}

// Once per start, when the window is first shown restored (a program started minimised
// does it when first restored); posted, so that the window is up before a batch run.
void MainWindow::maybe_activate() {
    if (activated_ || !IsWindowVisible(window_) || IsIconic(window_)) return;
    activated_ = true;
    PostMessageW(window_, activate_message, 0, 0);
}

// --- layout ---

void MainWindow::make_fonts(UINT dpi) {
    delete_fonts();
    font_ = dpi::message_font(dpi);
    contact_font_ = dpi::message_font(dpi, true);
    contact_hot_font_ = dpi::message_font(dpi, true, true);
}

void MainWindow::delete_fonts() {
    for (HFONT* font : {&font_, &contact_font_, &contact_hot_font_}) {
        if (*font) DeleteObject(*font);
        *font = nullptr;
    }
}

void MainWindow::lay_out(UINT dpi) {
    make_fonts(dpi);
    const window::Form& form = window::main_form();
    dpi::set_client_size(window_, form.width, form.height, dpi);
    place_controls(window_, control_specs(form), dpi, font_);
    // The label is as wide as its name, so only the name is the link.
    HWND link = control(contact);
    HDC dc = GetDC(link);
    HGDIOBJ old = SelectObject(dc, contact_font_);
    const std::wstring name = window_text(link);
    SIZE extent{};
    GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(link, dc);
    RECT place{};
    GetWindowRect(link, &place);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
    const int width = std::min<int>(extent.cx + 2, place.right - place.left);
    SetWindowPos(link, nullptr, 0, 0, width, place.bottom - place.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(link, WM_SETFONT,
                 reinterpret_cast<WPARAM>(behaviour_.state().contact_hovered ? contact_hot_font_ : contact_font_),
                 FALSE);
    InvalidateRect(window_, nullptr, TRUE);
}

// Centred on the work area of the monitor the system put the window on, so the window
// opens where its message boxes (centred on the screen) and its editor appear.
void MainWindow::centre_on_monitor() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
    RECT own{};
    GetWindowRect(window_, &own);
    const RECT& work = monitor.rcWork;
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // A window larger than the work area keeps its caption on it.
    const int left = std::max<int>(work.left, work.left + ((work.right - work.left) - width) / 2);
    const int top = std::max<int>(work.top, work.top + ((work.bottom - work.top) - height) / 2);
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- drawing the state ---

void MainWindow::set_text(int id, const std::string& text) {
    HWND field_window = control(id);
    const std::wstring wide = wide_from_utf8(text);
    if (window_text(field_window) == wide) return;
    drawing_ = true;
    SetWindowTextW(field_window, wide.c_str());
    drawing_ = false;
}

void MainWindow::show_parts(window::MainParts parts) {
    const window::MainState& state = behaviour_.state();
    if (has(parts, window::MainPart::fields)) {
        set_text(work_path, state.work_path);
        set_text(source_path, state.source_path);
        set_text(ssl_path, state.ssl_path);
    }
    if (has(parts, window::MainPart::debug))
        SendMessageW(control(otladka), BM_SETCHECK, state.otladka ? BST_CHECKED : BST_UNCHECKED, 0);
    if (has(parts, window::MainPart::busy)) {
        // Painted by the next round of messages, which a run turning busy processes at once.
        set_actions_enabled(state.actions_enabled());
        set_text(vis, state.vis);
    }
    if (has(parts, window::MainPart::gauge)) {
        // Only a change the bar shows reaches it: a run moves the position every line.
        const std::size_t maximum = state.gauge_maximum;
        const int percent =
            maximum == 0 ? 0
                         : static_cast<int>(static_cast<unsigned long long>(std::min(state.gauge_position, maximum)) *
                                            100ULL / maximum);
        if (maximum != shown_maximum_ || percent != shown_percent_ || state.gauge_position == 0) {
            shown_maximum_ = maximum;
            shown_percent_ = percent;
            gauge::set_maximum(gauge_, maximum);
            gauge::set_position(gauge_, state.gauge_position);
        }
    }
    if (has(parts, window::MainPart::contact)) {
        SendMessageW(control(contact), WM_SETFONT,
                     reinterpret_cast<WPARAM>(state.contact_hovered ? contact_hot_font_ : contact_font_), FALSE);
        InvalidateRect(control(contact), nullptr, TRUE);
    }
}

void MainWindow::set_actions_enabled(bool enabled) {
    // A disabled button keeps no keyboard: while the buttons are off the window itself holds
    // the focus, and afterwards the button gets it back unless the user put it elsewhere.
    HWND focus = GetFocus();
    if (!enabled) {
        for (int id : action_controls)
            if (focus == control(id)) {
                focus_before_run_ = focus;
                SetFocus(window_);
            }
    }
    // A push button repaints itself as it is enabled or disabled (asking again would paint
    // it twice); the picker's face is drawn here, so it is asked for.
    for (int id : action_controls) EnableWindow(control(id), enabled ? TRUE : FALSE);
    InvalidateRect(control(SpeedButton1), nullptr, FALSE);
    if (enabled && focus_before_run_) {
        if (GetFocus() == window_ || GetFocus() == nullptr) SetFocus(focus_before_run_);
        focus_before_run_ = nullptr;
    }
}

// The picker button's own messages: it lights up while the mouse is over it, as a flat
// tool button does, and tells so in BM_GETSTATE (BST_HOT). Like that tool button it takes
// no focus from a click (the focus stays where the user was typing, as it does when the
// dialog closes), so the press is followed here: pushed while held over it, a click when
// released there, nothing when released elsewhere.
LRESULT CALLBACK MainWindow::picker_proc(HWND picker, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                         DWORD_PTR owner) {
    auto* self = reinterpret_cast<MainWindow*>(owner);
    const auto inside = [&] {
        RECT area{};
        GetClientRect(picker, &area);
        return PtInRect(&area, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}) != FALSE;
    };
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetCapture(picker);
        self->picker_pressing_ = true;
        SendMessageW(picker, BM_SETSTATE, TRUE, 0);
        return 0;
    case WM_MOUSEMOVE:
        if (self->picker_pressing_) {
            const bool over = inside();
            if (over != ((SendMessageW(picker, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0))
                SendMessageW(picker, BM_SETSTATE, over ? TRUE : FALSE, 0);
        }
        if (!self->picker_hot_) {
            TRACKMOUSEEVENT leave{sizeof(TRACKMOUSEEVENT), TME_LEAVE, picker, 0};
            TrackMouseEvent(&leave);
            self->picker_hot_ = true;
            InvalidateRect(picker, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (self->picker_pressing_) {
            const bool click = inside();
            self->picker_pressing_ = false;
            SendMessageW(picker, BM_SETSTATE, FALSE, 0);
            ReleaseCapture();
            if (click)
                SendMessageW(GetParent(picker), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(picker), BN_CLICKED),
                             reinterpret_cast<LPARAM>(picker));
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Taken away (a box came up, the window was left): the press is over, without a click.
        if (self->picker_pressing_) {
            self->picker_pressing_ = false;
            SendMessageW(picker, BM_SETSTATE, FALSE, 0);
        }
        break;
    case WM_MOUSELEAVE:
    case WM_ENABLE:
        if (self->picker_hot_) {
            self->picker_hot_ = false;
            InvalidateRect(picker, nullptr, FALSE);
        }
        break;
    case BM_GETSTATE: {
        const LRESULT state = DefSubclassProc(picker, message, wparam, lparam);
        return self->picker_hot_ ? (state | BST_HOT) : (state & ~static_cast<LRESULT>(BST_HOT));
    }
    case WM_NCDESTROY: RemoveWindowSubclass(picker, &MainWindow::picker_proc, 0); break;
    default: break;
    }
    return DefSubclassProc(picker, message, wparam, lparam);
}

// The file picker's face: flat with a folder drawn on it; raised while the mouse is over
// it, sunken (the folder a pixel down and right) while pressed, grey while disabled.
void MainWindow::draw_picker(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    const bool enabled = !(item.itemState & ODS_DISABLED);
    const bool pressed = enabled && (item.itemState & ODS_SELECTED);
    if (pressed)
        DrawEdge(dc, &area, BDR_SUNKENOUTER, BF_RECT);
    else if (enabled && picker_hot_)
        DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const int unit = std::max(1, std::min(width, height) / 8);
    const int shift = pressed ? 1 : 0;
    const int left = area.left + (width - 6 * unit) / 2 + shift;
    const int top = area.top + (height - 5 * unit) / 2 + shift;
    const POINT folder[] = {{left, top},
                            {left + 2 * unit, top},
                            {left + 3 * unit, top + unit},
                            {left + 6 * unit, top + unit},
                            {left + 6 * unit, top + 5 * unit},
                            {left, top + 5 * unit}};
    HBRUSH fill = CreateSolidBrush(enabled ? RGB(0xF0, 0xC8, 0x40) : GetSysColor(COLOR_BTNFACE));
    HPEN outline = CreatePen(PS_SOLID, 1, enabled ? RGB(0x80, 0x60, 0x00) : GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ old_brush = SelectObject(dc, fill);
    HGDIOBJ old_pen = SelectObject(dc, outline);
    Polygon(dc, folder, static_cast<int>(std::size(folder)));
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(outline);
    DeleteObject(fill);
}

// --- what the behaviour asks of the view ---

std::optional<std::string> MainWindow::pick_file(const window::FileRequest& request) {
    FileDialog::Request dialog;
    dialog.title = wide_from_utf8(request.title);
    dialog.directory = wide_from_utf8(request.directory);
    dialog.selected_file = wide_from_utf8(request.selected_file);
    for (const window::FileFilter& filter : request.filters) {
        std::wstring patterns;
        for (const std::string& pattern : filter.patterns) {
            if (!patterns.empty()) patterns += L';';
            patterns += wide_from_utf8(pattern);
        }
        dialog.filters.emplace_back(wide_from_utf8(filter.description), patterns);
    }
    dialog.flags = FileDialog::picker_flags;
    const std::optional<std::wstring> picked = dialogs_.open_file(window_, dialog);
    if (!picked) return std::nullopt;
    return utf8_from_wide(*picked);
}

void MainWindow::open_editor(Dialect dialect, const std::string& program_folder) {
    ListEditor editor(window_, dialect, program_folder, dialogs_);
    editor.run_modal();
}

void MainWindow::process_events() { process_pending_messages(); }

bool MainWindow::open_link(const std::string& link) {
    stop_watching_link();
    HANDLE started = nullptr;
    if (!dialogs_.open_link(window_, wide_from_utf8(link), &started)) return false;
    // The shell may hand the link to a program that finds no mail program and ends (as
    // wine's browser does): it is watched for a few seconds, and its giving up is told then.
    if (started) {
        link_program_ = started;
        link_checks_ = 0;
        SetTimer(window_, link_timer, 100, nullptr);
    }
    return true;
}

void MainWindow::watch_link() {
    if (!link_program_) return;
    if (ShellLink::gave_up(link_program_)) {
        stop_watching_link();
        behaviour_.contact_unopened();
        return;
    }
    DWORD code = 0;
    const bool running = GetExitCodeProcess(link_program_, &code) && code == STILL_ACTIVE;
    if (!running || ++link_checks_ >= 50) stop_watching_link();
}

void MainWindow::stop_watching_link() {
    KillTimer(window_, link_timer);
    if (link_program_) CloseHandle(link_program_);
    link_program_ = nullptr;
}

void MainWindow::copy_text(const std::string& text) { dialogs_.copy_text(window_, wide_from_utf8(text)); }

void MainWindow::quit(int exit_status) {
    exit_status_ = exit_status;
    PostQuitMessage(exit_status);
}

void MainWindow::close_window() {
    if (window_) DestroyWindow(window_);
}

void MainWindow::show_error(const std::string& message) { dialogs_.error(window_, message); }
void MainWindow::show_message(const std::string& text) { dialogs_.plain(window_, text); }

// --- messages ---

// The cursor-setting message, for every part of the window: over the contact label's
// name the label turns green and the cursor is a hand; over any other part it is purple.
bool MainWindow::set_cursor(HWND under, int hit) {
    const bool over = under == control(contact) && hit == HTCLIENT;
    behaviour_.contact_hover(over);
    if (!over) return false;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
}

void MainWindow::command(int id, int code, HWND from) {
    for (const Click& click : clicks) {
        if (click.id != id) continue;
        if (click.code == code) (behaviour_.*click.handler)();
        return;
    }
    if (id == otladka) {
        if (code == BN_CLICKED) behaviour_.otladkaClick(SendMessageW(from, BM_GETCHECK, 0, 0) == BST_CHECKED);
        return;
    }
    const PathField* field = path_field(id);
    if (field == nullptr || drawing_) return;
    if (code == EN_CHANGE)
        (behaviour_.*field->change)(utf8_from_wide(window_text(from)));
    else if (code == EN_KILLFOCUS)
        PostMessageW(window_, field_left_message, static_cast<WPARAM>(id), 0);
}

LRESULT MainWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case activate_message: behaviour_.FormActivate(); return 0;
    case field_left_message: {
        // Leaving a field for another part of the window; switching to another program or
        // to a message box is no leave.
        HWND focus = GetFocus();
        if (!focus || (focus != window_ && !IsChild(window_, focus))) return 0;
        if (const PathField* field = path_field(static_cast<int>(wparam))) (behaviour_.*field->exit)();
        return 0;
    }
    case WM_COMMAND:
        if (lparam != 0) command(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam));
        return 0;
    case WM_SETCURSOR:
        if (set_cursor(reinterpret_cast<HWND>(wparam), LOWORD(lparam))) return TRUE;
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // Labels, the check box and the group box on the window colour.
        HDC dc = reinterpret_cast<HDC>(wparam);
        if (reinterpret_cast<HWND>(lparam) == control(contact))
            SetTextColor(dc, behaviour_.state().contact_hovered ? contact_green : contact_purple);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_PRINTCLIENT:
    case WM_ERASEBKGND: return fill_background(reinterpret_cast<HDC>(wparam));
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        if (item->CtlID == SpeedButton1) {
            draw_picker(*item);
            return TRUE;
        }
        break;
    }
    case WM_DROPFILES: {
        auto drop = reinterpret_cast<HDROP>(wparam);
        const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
        std::wstring file(length + 1, L'\0');
        DragQueryFileW(drop, 0, file.data(), length + 1);
        file.resize(length);
        DragFinish(drop);
        if (!file.empty()) behaviour_.file_dropped(utf8_from_wide(file));
        return 0;
    }
    case WM_ACTIVATE:
        // Back to the control that had the focus when the window was left.
        if (LOWORD(wparam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(window_, focus)) SetPropW(window_, L"zanver_focus", focus);
        } else if (!IsIconic(window_)) {
            auto* last = static_cast<HWND>(GetPropW(window_, L"zanver_focus"));
            SetFocus(last && IsWindowEnabled(last)
                         ? last
                         : (IsWindowEnabled(control(red_spisok_ruby)) ? control(red_spisok_ruby) : window_));
        }
        return 0;
    case WM_SIZE:
        if (wparam == SIZE_RESTORED) maybe_activate();
        break;
    case WM_TIMER:
        if (wparam == link_timer) {
            watch_link();
            return 0;
        }
        break;
    case WM_DPICHANGED:
        lay_out(HIWORD(wparam));
        move_to_suggested_place(lparam);
        return 0;
    case WM_CLOSE:
        // During a run the close waits: the run writes its output, then the window goes.
        if (behaviour_.FormCloseQuery()) DestroyWindow(window_);
        return 0;
    case WM_DESTROY:
        RemovePropW(window_, L"zanver_focus");
        PostQuitMessage(exit_status_.value_or(0));
        return 0;
    default: break;
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace zanver::win32
