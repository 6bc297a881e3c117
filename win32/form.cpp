#include "win32/form.h"

#include <string>

#include "win32/dpi.h"

namespace zanver::win32 {

void create_controls(HWND parent, std::span<const ControlSpec> controls) {
    for (const ControlSpec& spec : controls)
        CreateWindowExW(spec.ex_style, spec.window_class, spec.text, WS_CHILD | spec.style, 0, 0, 0, 0, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), GetModuleHandleW(nullptr), nullptr);
}

void place_controls(HWND parent, std::span<const ControlSpec> controls, UINT dpi, HFONT font) {
    for (const ControlSpec& spec : controls) {
        HWND control = GetDlgItem(parent, spec.id);
        if (!control) continue;
        SetWindowPos(control, nullptr, dpi::scale(spec.x, dpi), dpi::scale(spec.y, dpi), dpi::scale(spec.width, dpi),
                     dpi::scale(spec.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

std::wstring window_text(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void FormWindow::attach(HWND window) {
    window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormWindow::window_proc));
}

LRESULT CALLBACK FormWindow::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wparam, lparam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    return self->handle(message, wparam, lparam);
}

}  // namespace zanver::win32
