/*
 * Checks names for control bytes and quotes only those that hold one. needs_quoting scans byte by
 * byte for a C0 control, DEL, or the two-byte UTF-8 form of a C1 control. quoted_name then wraps
 * the name in $'...', using a named escape where there is one and three octal digits otherwise.
 */
#include "io/quoted_name.h"

namespace zanver {

namespace {

bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// A C1 control character encoded in UTF-8 starts at `at`.
bool is_utf8_c1(std::string_view name, std::size_t at) {
    // The check on at + 1 keeps a lone 0xC2 at the very end from reading past the name; such a
    // byte is copied as it stands.
    return at + 1 < name.size() && static_cast<unsigned char>(name[at]) == 0xC2 &&
           static_cast<unsigned char>(name[at + 1]) >= 0x80 && static_cast<unsigned char>(name[at + 1]) <= 0x9F;
}

// Three octal digits, highest first: 0x1F (31) gives 0, 3, 7, so \037.
void append_octal(std::string& out, unsigned char byte) {
    out += '\\';
    out += static_cast<char>('0' + ((byte >> 6) & 7));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

bool needs_quoting(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i)
        if (is_control(static_cast<unsigned char>(name[i])) || is_utf8_c1(name, i)) return true;
    return false;
}

std::string quoted_name(std::string_view name) {
    if (!needs_quoting(name)) return std::string(name);
    std::string out = "$'";
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        switch (byte) {
        case '\a': out += "\\a"; continue;
        case '\b': out += "\\b"; continue;
        case '\t': out += "\\t"; continue;
        case '\n': out += "\\n"; continue;
        case '\v': out += "\\v"; continue;
        case '\f': out += "\\f"; continue;
        case '\r': out += "\\r"; continue;
        case 0x1B: out += "\\e"; continue;
        // The quote and the backslash alone never call for quoting, but inside $'...' they must be
        // escaped.
        case '\'': out += "\\'"; continue;
        case '\\': out += "\\\\"; continue;
        default: break;
        }
        if (is_control(byte)) {
            append_octal(out, byte);
        } else if (is_utf8_c1(name, i)) {
            // Both bytes of a C1 control go out in octal, and ++i skips the second: 0xC2 0x85
            // becomes \302\205.
            append_octal(out, byte);
            append_octal(out, static_cast<unsigned char>(name[++i]));
        } else {
            out += static_cast<char>(byte);
        }
    }
    out += '\'';
    return out;
}

}  // namespace zanver
