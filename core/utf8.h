#pragma once
// UTF-8 text: whether bytes are well-formed UTF-8, its characters counted, and UTF-16
// turned into it.
#include <cstddef>
#include <string>
#include <string_view>

namespace zanver::text {

// The first `limit` characters of UTF-8 text; a byte that starts no character counts as one.
std::string first_characters(const std::string& text, std::size_t limit);

// Whether `text` is well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing past U+10FFFF.
bool is_utf8(std::string_view text);

// The UTF-8 bytes of one code point (at most U+10FFFF) added to `text`.
void append_utf8(std::string& text, char32_t code);

// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8_from_utf16(std::u16string_view text);

}  // namespace zanver::text
