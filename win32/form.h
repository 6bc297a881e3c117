#pragma once
// What both windows are built from: child controls given by class, caption, style and a
// place at 96 DPI, created in keyboard order and placed again whenever the DPI changes;
// and the tie between a window and the object that handles its messages.
#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "window/layout.h"

namespace zanver::win32 {

struct ControlSpec {
    int id;
    const wchar_t* window_class;
    std::wstring text;
    DWORD style;  // WS_CHILD is added
    DWORD ex_style;
    int x, y, width, height;  // at 96 DPI
};

// The Windows controls of a form's table, in its order: class and styles by kind.
std::vector<ControlSpec> control_specs(const window::Form& form);

// Creates the controls in the order given: that is their keyboard order (the WS_TABSTOP
// ones) and their Z order, the first on top.
void create_controls(HWND parent, std::span<const ControlSpec> controls);

// Puts every control at its place for `dpi` and gives it `font`.
void place_controls(HWND parent, std::span<const ControlSpec> controls, UINT dpi, HFONT font);

// The control's text as UTF-16.
std::wstring window_text(HWND window);

// A top-level window whose messages go to this object's `handle`. The tie is undone when
// the window goes (WM_NCDESTROY), after which hwnd() is null.
class FormWindow {
public:
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND hwnd() const { return window_; }
    HWND control(int id) const { return GetDlgItem(window_, id); }

protected:
    FormWindow() = default;
    ~FormWindow() = default;
    // What makes a window of one kind: its class, registered with the first window of it,
    // and its styles.
    struct WindowKind {
        const wchar_t* class_name;
        DWORD style;
        DWORD ex_style;
        HICON icon;  // the class's; null for none
    };
    // Makes the window of `kind` for `form` over `owner` (null for none): its caption is the
    // form's and its controls are the form's, created in order (create_controls). Its
    // messages come to `handle` from then on, hwnd() gives it, and it is not shown yet.
    void create(const WindowKind& kind, HWND owner, const window::Form& form);
    virtual LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) = 0;
    // After WM_DPICHANGED: the window goes where the system suggests (`lparam`), its size kept.
    void move_to_suggested_place(LPARAM lparam) const;
    // The window colour over the whole client area; also for the themed group box, which has
    // its parent draw what shows through it. Returns 1, the background being drawn.
    LRESULT fill_background(HDC dc) const;

    HWND window_ = nullptr;

private:
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
};

}  // namespace zanver::win32
