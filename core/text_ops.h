#pragma once
// Text helpers the passes and the programs share: prefixes, containment, ASCII lower
// case.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace zanver::text {

// Inline: the passes ask these of every line, mostly with texts known at compile time.
inline bool begins_with(std::string_view line, std::string_view prefix) { return line.starts_with(prefix); }
inline bool contains(std::string_view line, std::string_view what) { return line.find(what) != std::string_view::npos; }

// Copies the `size` bytes at `from` to `to` (another buffer) in a few moves of fixed size,
// each within the bytes copied: the lines and the stretches of them that are copied are
// mostly shorter than the call to memcpy would be; longer ones go to memcpy.
inline void copy_bytes(char* to, const char* from, std::size_t size) {
    if (size > 128) {
        std::memcpy(to, from, size);
    } else if (size >= 16) {
        for (std::size_t at = 0; at + 16 < size; at += 16) std::memcpy(to + at, from + at, 16);
        std::memcpy(to + size - 16, from + size - 16, 16);
    } else if (size >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 0) {
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
    }
}

// Writes the line and its line break (CR LF, or LF alone with `lf_only`) at `at`, which
// has room for both; returns where they end.
inline char* put_line(char* at, std::string_view line, bool lf_only) {
    copy_bytes(at, line.data(), line.size());
    at += line.size();
    if (!lf_only) *at++ = '\r';
    *at++ = '\n';
    return at;
}

// The first CR or LF in [at, end), or `end` when there is none: where a line held in
// bytes ends. Sixteen bytes a step where the processor has the vector unit for it.
const char* find_line_break(const char* at, const char* end) noexcept;
// The same a byte at a time: what the steps must give.
const char* find_line_break_plain(const char* at, const char* end) noexcept;

// Turns A to Z into a to z; every other byte, Cyrillic letters included, stays.
std::string lower_case(std::string_view text);

}  // namespace zanver::text
