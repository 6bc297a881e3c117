#pragma once
// File names as messages show them: a name that holds a control byte is quoted the way
// GNU ls and the coreutils quote such names ($'...' with backslash escapes), so no name can
// start a line of its own or carry a terminal control sequence. Every other name is shown
// as it stands, byte for byte.
#include <string>
#include <string_view>

namespace zanver {

// Whether the name holds a byte that is quoted: a C0 control byte (0x01-0x1F, NUL
// included), DEL (0x7F), or a C1 control character in UTF-8 (0xC2 0x80 to 0xC2 0x9F).
bool needs_quoting(std::string_view name);

// The name unchanged when it needs no quoting; otherwise $'...' holding the name with
// \a \b \t \n \v \f \r \e for those controls, \' and \\ for a quote and a backslash, and
// \ooo (three octal digits) for every other quoted byte. Other bytes (letters in any
// code page, UTF-8) stay as they are.
std::string quoted_name(std::string_view name);

}  // namespace zanver
