/*
 * Builds and lays out child controls from ControlSpec tables. create_controls makes each control
 * at zero size. place_controls, run afterwards and on each DPI change, finds each control by its
 * id, scales its 96 DPI place and sets its font. window_text reads a control's text.
 */
#include "win/form.h"

#include <string>

#include "win/dpi.h"

namespace zanver::win {

void create_controls(HWND parent, std::span<const ControlSpec> controls) {
    // Controls are created with zero size, so none is usable until place_controls has run.
    for (const ControlSpec& spec : controls)
        CreateWindowExW(spec.ex_style, spec.window_class, spec.text, WS_CHILD | spec.style, 0, 0, 0, 0, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), GetModuleHandleW(nullptr), nullptr);
}

void place_controls(HWND parent, std::span<const ControlSpec> controls, UINT dpi, HFONT font) {
    for (const ControlSpec& spec : controls) {
        HWND control = GetDlgItem(parent, spec.id);
        // A spec whose control was never created is skipped.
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

}  // namespace zanver::win
