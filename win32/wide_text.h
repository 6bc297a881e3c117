#pragma once
// The way between the wide (UTF-16) texts the Windows controls hold and the bytes the
// program keeps: UTF-8 for paths and messages, the ANSI code page for list entries.
#include <optional>
#include <string>
#include <string_view>

#include "platform/wide_text.h"

namespace zanver::win32 {

using platform::utf8_from_wide;
using platform::wide_from_utf8;

// An entry's 8-bit bytes as text (a byte the code page leaves undefined shows as U+FFFD).
std::wstring wide_from_code_page(std::string_view bytes);
// The 8-bit bytes of a text; nothing when a character has no byte in the code page.
std::optional<std::string> code_page_from_wide(std::wstring_view text);

}  // namespace zanver::win32
