#pragma once
// A window as it is drawn, frame included, saved as a 24-bit BMP file.
#include <windows.h>

#include <string>

namespace zanver::win32::harness {

// True when the picture was saved.
bool save_window_picture(HWND window, const std::wstring& file);

}  // namespace zanver::win32::harness
