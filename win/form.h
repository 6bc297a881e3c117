#pragma once
// What both windows are built from: child controls given by class, caption, style and a
// place at 96 DPI, created in keyboard order and placed again whenever the DPI changes.
#include <windows.h>

#include <span>
#include <string>

namespace zanver::win {

struct ControlSpec {
    int id;
    const wchar_t* window_class;
    const wchar_t* text;
    DWORD style;  // WS_CHILD is added
    DWORD ex_style;
    int x, y, width, height;  // at 96 DPI
};

// Creates the controls in the order given: that is their keyboard order (the WS_TABSTOP
// ones) and their Z order, the first on top.
void create_controls(HWND parent, std::span<const ControlSpec> controls);

// Puts every control at its place for `dpi` and gives it `font`.
void place_controls(HWND parent, std::span<const ControlSpec> controls, UINT dpi, HFONT font);

// The control's text as UTF-16.
std::wstring window_text(HWND window);

}  // namespace zanver::win
