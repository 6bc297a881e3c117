#pragma once
// Text on the standard streams exactly as given (UTF-8, LF line ends). A Windows console
// takes it as wide text, so Cyrillic shows whatever its code page; a pipe or a file gets
// the bytes themselves.
#include <cstdio>
#include <string_view>

namespace zanverc {

// False when the stream did not take it all.
bool write_text(std::FILE* stream, std::string_view text);

}  // namespace zanverc
