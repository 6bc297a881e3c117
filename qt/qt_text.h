#pragma once
// The 8-bit code page the list files are written in (platform/code_page.h), and the way
// between it and the text the widgets show.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace zanver::qt {

// The text of 8-bit bytes. A byte the code page leaves undefined shows as U+FFFD.
QString from_code_page(std::string_view bytes);

// The 8-bit bytes of a text; nothing when a character has no byte in the code page.
std::optional<std::string> to_code_page(const QString& text);

}  // namespace zanver::qt
