/*
 * Turns the window layer's form descriptions into Windows controls and hosts each form's top-level
 * window. control_specs maps every window::Control to a class, style and 96 DPI place.
 * create_controls creates them in that order at zero size, and place_controls scales them and sets
 * their fonts. FormWindow::create registers the class once, creates the window and installs
 * window_proc. window_proc forwards each message to handle through the pointer in GWLP_USERDATA
 * until WM_NCDESTROY clears it.
 */
#include "win32/form.h"

#include <commctrl.h>

#include <string>

#include "win32/dpi.h"
#include "win32/gauge.h"
#include "win32/wide_text.h"

namespace zanver::win32 {

namespace {

constexpr DWORD button_style = WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD field_style = WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD label_style = SS_LEFT | SS_NOPREFIX;
// LVS_OWNERDATA makes the list view hold no item data itself; its owner supplies each item when
// asked.
constexpr DWORD table_style =
    WS_TABSTOP | WS_VSCROLL | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA | LVS_NOSORTHEADER;

ControlSpec spec_of(const window::Control& control) {
    using enum window::ControlKind;
    // Every spec starts as a Button with no style bits; the switch sets the class and style for
    // each kind.
    ControlSpec spec{control.id,
                     L"Button",
                     wide_from_utf8(control.caption),
                     0,
                     0,
                     control.place.x,
                     control.place.y,
                     control.place.width,
                     control.place.height};
    switch (control.kind) {
    case push_button: spec.style = button_style; break;
    case check_box: spec.style = WS_TABSTOP | BS_AUTOCHECKBOX; break;
    case field:
        spec.window_class = L"Edit";
        spec.style = field_style;
        spec.ex_style = WS_EX_CLIENTEDGE;
        break;
    case label:
        spec.window_class = L"Static";
        spec.style = label_style;
        break;
    case status:
        spec.window_class = L"Static";
        spec.style = SS_CENTER | SS_NOPREFIX;
        break;
    case link:
        spec.window_class = L"Static";
        spec.style = label_style | SS_NOTIFY;
        break;
    // A frame is a Button class window with the group-box style.
    case frame: spec.style = BS_GROUPBOX; break;
    // A push button drawn by its window: it acts on release, and sliding off before then cancels.
    case picker: spec.style = BS_OWNERDRAW; break;
    case gauge: spec.window_class = gauge::window_class(); break;
    case table:
        spec.window_class = WC_LISTVIEWW;
        spec.style = table_style;
        spec.ex_style = WS_EX_CLIENTEDGE;
        break;
    }
    // A hidden control is neither shown nor reached by Tab.
    spec.style = control.hidden ? spec.style & ~static_cast<DWORD>(WS_TABSTOP) : spec.style | WS_VISIBLE;
    return spec;
}

}  // namespace

std::vector<ControlSpec> control_specs(const window::Form& form) {
    std::vector<ControlSpec> specs;
    // There is one spec per control, in form order, and that order becomes the creation order and
    // the keyboard order.
    specs.reserve(form.controls.size());
    for (const window::Control& control : form.controls) specs.push_back(spec_of(control));
    return specs;
}

void create_controls(HWND parent, std::span<const ControlSpec> controls) {
    // Controls are created with zero size, so none is usable until place_controls has run.
    for (const ControlSpec& spec : controls)
        CreateWindowExW(spec.ex_style, spec.window_class, spec.text.c_str(), WS_CHILD | spec.style, 0, 0, 0, 0, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), GetModuleHandleW(nullptr), nullptr);
}

void place_controls(HWND parent, std::span<const ControlSpec> controls, UINT dpi, HFONT font) {
    for (const ControlSpec& spec : controls) {
        HWND control = GetDlgItem(parent, spec.id);
        // An id with no created control is skipped.
        if (!control) continue;
        SetWindowPos(control, nullptr, dpi::scale(spec.x, dpi), dpi::scale(spec.y, dpi), dpi::scale(spec.width, dpi),
                     dpi::scale(spec.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

std::wstring window_text(HWND window) {
    // The extra character leaves room for the zero that GetWindowTextW writes; the resize then
    // keeps only the characters it reports as copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void FormWindow::create(const WindowKind& kind, HWND owner, const window::Form& form) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    WNDCLASSEXW registered = window_class;
    // The class is registered only when it is not registered yet. Later windows of the same class
    // name reuse the first registration, icon included.
    if (!GetClassInfoExW(instance, kind.class_name, &registered)) {
        // Messages sent while CreateWindowExW runs, such as WM_CREATE, reach DefWindowProcW,
        // because the procedure is swapped only after creation.
        window_class.lpfnWndProc = DefWindowProcW;
        window_class.hInstance = instance;
        window_class.hIcon = kind.icon;
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        window_class.lpszClassName = kind.class_name;
        RegisterClassExW(&window_class);
    }
    // CW_USEDEFAULT leaves the first place and size to the system.
    window_ =
        CreateWindowExW(kind.ex_style, kind.class_name, wide_from_utf8(form.caption).c_str(), kind.style, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance, nullptr);
    // Its messages come here from now on.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // GWLP_USERDATA is set first, so window_proc finds the object on the very first message it
    // receives.
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormWindow::window_proc));
    // The controls are created after the swap, so their creation messages to the parent already
    // reach handle.
    create_controls(window_, control_specs(form));
}

void FormWindow::move_to_suggested_place(LPARAM lparam) const {
    // lparam must point at a RECT. Only its top-left corner is applied, and the window keeps its
    // size.
    const auto* suggested = reinterpret_cast<const RECT*>(lparam);
    SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT FormWindow::fill_background(HDC dc) const {
    RECT area{};
    GetClientRect(window_, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    // A nonzero return tells Windows the background has been erased.
    return 1;
}

LRESULT CALLBACK FormWindow::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // This is null until create has stored the pointer and again after WM_NCDESTROY.
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wparam, lparam);
    // After WM_NCDESTROY the window is gone. Clearing both sides sends any later messages to
    // DefWindowProcW and leaves the object holding no handle.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    return self->handle(message, wparam, lparam);
}

}  // namespace zanver::win32
