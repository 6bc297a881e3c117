#pragma once
// Sizes given at 96 DPI, scaled to the DPI of the monitor a window is on. The program
// declares itself per-monitor DPI aware in its manifest; the calls that need Windows 10
// are looked up at run time, so it starts on older systems too (with the system DPI).
#include <windows.h>

namespace zanver::win32::dpi {

inline constexpr UINT base = 96;

// The DPI `window` is shown at.
UINT of(HWND window);
// `pixels` at 96 DPI, at `dpi`.
inline int scale(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(base)); }

// Sizes the window so that its client area is width x height (given at 96 DPI) at `dpi`.
void set_client_size(HWND window, int width, int height, UINT dpi);

// The system's message font (the face dialogs use) at `dpi`; the caller deletes it.
HFONT message_font(UINT dpi, bool bold = false, bool underline = false);

}  // namespace zanver::win32::dpi
