#pragma once
// The 1-based text operations the conversion passes are written in. Every edge rule
// (positions of 0 or less, past the end, empty texts) is part of the contract.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace zanver::text {

// 1-based position of the leftmost occurrence of `what` in `line`; 0 when either is
// empty, when `what` is longer than `line`, or when it does not occur.
std::ptrdiff_t position_of(std::string_view what, std::string_view line);

// Up to `count` characters from 1-based `from`; `from` <= 0 counts as 1.
std::string copy(std::string_view line, std::ptrdiff_t from, std::ptrdiff_t count);

// Removes at most `count` characters at 1-based `at`; nothing for at <= 0, past the end or count <= 0.
void erase(std::string& line, std::ptrdiff_t at, std::ptrdiff_t count);

// Inserts `what` before 1-based `at`; at <= 0 inserts at the front, past the end appends.
void insert(std::string& line, std::string_view what, std::ptrdiff_t at);

// Inline: the passes ask these of every line, mostly with texts known at compile time.
inline bool begins_with(std::string_view line, std::string_view prefix) { return line.starts_with(prefix); }
// The place of the first `what` in `line` at or after `from`, npos when there is none:
// what std::string_view::find gives, with its first byte looked up by memchr and the rest
// compared where it is found.
inline std::size_t find_text(std::string_view line, std::string_view what, std::size_t from = 0) noexcept {
    if (what.empty()) return from <= line.size() ? from : std::string_view::npos;
    if (from > line.size() || line.size() - from < what.size()) return std::string_view::npos;
    const char* const begin = line.data();
    const char* const last = begin + (line.size() - what.size());  // the last place it may begin
    for (const char* at = begin + from; at <= last; ++at) {
        at = static_cast<const char*>(std::memchr(at, what[0], static_cast<std::size_t>(last - at) + 1));
        if (at == nullptr) break;
        if (std::memcmp(at + 1, what.data() + 1, what.size() - 1) == 0) return static_cast<std::size_t>(at - begin);
    }
    return std::string_view::npos;
}
inline bool contains(std::string_view line, std::string_view what) {
    return find_text(line, what) != std::string_view::npos;
}

// Turns A to Z into a to z; every other byte, Cyrillic letters included, stays.
std::string lower_case(std::string_view text);

}  // namespace zanver::text
