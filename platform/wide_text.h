#pragma once
// The way between the wide (UTF-16) texts of the Windows API and the UTF-8 bytes the
// program keeps, so names outside the ANSI code page survive. Windows only.
#include <string>
#include <string_view>

namespace zanver::platform {

#ifdef _WIN32
std::wstring wide_from_utf8(std::string_view text);
std::string utf8_from_wide(std::wstring_view text);
#endif

}  // namespace zanver::platform
