/*
 * Turns a file name into text that prints on one line with no control bytes. quoted_name first
 * scans the name with printable_length and returns it unchanged when every character is printable.
 * Otherwise it rewrites the name as runs of single-quoted text and $'...' escape runs, using two
 * flags so that each run is opened and closed once. append_escape writes each byte that cannot be
 * printed.
 */
#include "common/quoted_name.h"

#include <cstddef>

namespace zanver {

namespace {

// How many bytes of a printable character start at `at`; 0 when the byte there must be
// escaped (a control byte, DEL, a C1 control, or a byte outside a well-formed sequence).
std::size_t printable_length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead >= 0x20 && lead < 0x7f) return 1;
    std::size_t length = 0;
    char32_t code = 0;
    // Lead bytes C0, C1 and F5 to FF are refused here. C0 and C1 could only begin overlong
    // two-byte forms.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name gives 0, so its bytes are escaped one at a time.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3f);
    }
    // Overlong three- and four-byte forms are refused: E0 80 80 decodes to 0, which is below
    // 0x800.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    // U+0080 to U+009F, encoded C2 80 to C2 9F, are refused like the ASCII controls.
    const bool c1_control = code >= 0x80 && code <= 0x9f;
    if (overlong || surrogate || c1_control || code > 0x10ffff) return 0;
    return length;
}

void append_escape(std::string& out, unsigned char byte) {
    switch (byte) {
    case '\a':
        out += "\\a";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\v':
        out += "\\v";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\r':
        out += "\\r";
        return;
    default:
        break;
    }
    // Three octal digits: ESC (27) gives \033, and DEL (127) gives \177. byte >> 6 is at most 3,
    // so every digit is 0 to 7.
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string quoted_name(std::string_view name) {
    bool plain = true;
    for (std::size_t at = 0; at < name.size() && plain;) {
        const std::size_t length = printable_length(name, at);
        plain = length != 0;
        at += length;
    }
    if (plain) return std::string(name);

    std::string out;
    bool in_quotes = false;   // inside '...'
    bool in_escapes = false;  // inside $'...'
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = printable_length(name, at);
        // Only the one byte is consumed, so the bytes after a refused lead byte are examined on
        // their own.
        if (length == 0) {
            if (in_quotes) out += '\'';
            in_quotes = false;
            if (!in_escapes) out += "$'";
            in_escapes = true;
            append_escape(out, static_cast<unsigned char>(name[at++]));
            continue;
        }
        if (in_escapes) out += '\'';
        in_escapes = false;
        // A quote is written as \' outside any run, so it's becomes 'it'\''s'.
        if (name[at] == '\'') {
            if (in_quotes) out += '\'';
            in_quotes = false;
            out += "\\'";
            ++at;
            continue;
        }
        if (!in_quotes) out += '\'';
        in_quotes = true;
        out.append(name.substr(at, length));
        at += length;
    }
    // Closes whichever run is still open.
    if (in_quotes || in_escapes) out += '\'';
    return out;
}

}  // namespace zanver
