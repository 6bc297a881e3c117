#pragma once
// The progress gauge: a lime bar on the window colour in a thin black frame, no text. The
// filled part is the whole percentage of position to maximum; empty when the maximum is 0.
#include <windows.h>

#include <cstddef>

namespace zanver::win32::gauge {

// The gauge's window class, registered on the first call.
const wchar_t* window_class();

void set_maximum(HWND gauge, std::size_t maximum);
void set_position(HWND gauge, std::size_t position);
std::size_t maximum(HWND gauge);
std::size_t position(HWND gauge);
// The whole percentage the bar shows filled, 0 to 100.
int percent(HWND gauge);

inline constexpr COLORREF fill_colour = RGB(0x00, 0xFF, 0x00);   // lime
inline constexpr COLORREF frame_colour = RGB(0x00, 0x00, 0x00);  // black

}  // namespace zanver::win32::gauge
