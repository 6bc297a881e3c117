#pragma once
// The 8-bit code page the list files are written in, and the way between its bytes and
// UTF-16 text: the system's ANSI code page on Windows, Windows-1251 elsewhere (where the
// system has no ANSI code page).
#include <optional>
#include <string>
#include <string_view>

namespace zanver::code_page {

// The text of 8-bit bytes, one UTF-16 unit per byte outside UTF-8 code pages. A byte the
// code page leaves undefined shows as U+FFFD.
std::u16string to_text(std::string_view bytes);

// The 8-bit bytes of a text; nothing when a character has no byte in the code page (no
// best-fit stand-ins: a character never comes back as another one).
std::optional<std::string> to_bytes(std::u16string_view text);

}  // namespace zanver::code_page
