#pragma once
// The substitution written step by step from the list rules, with the 1-based text
// operations and nothing clever: position from a start, delete, insert, one entry after
// the other. Tests hold ReplacementList::apply against it.
#include <cstddef>
#include <string>
#include <vector>

#include "core/replacement_list.h"

namespace zanver::test {

// 1-based position of the pattern at or after `from` (0 counts as 1), or 0.
inline std::ptrdiff_t plain_pos_from(const std::string& pattern, const std::string& line, std::ptrdiff_t from) {
    if (from == 0) from = 1;
    const auto length = static_cast<std::ptrdiff_t>(line.size());
    const auto width = static_cast<std::ptrdiff_t>(pattern.size());
    if (line.empty() || pattern.empty() || length < width || length < from) return 0;
    for (std::ptrdiff_t p = from; p + width - 1 <= length; ++p) {
        bool same = true;
        for (std::ptrdiff_t k = 0; k < width && same; ++k)
            same = line[static_cast<std::size_t>(p - 1 + k)] == pattern[static_cast<std::size_t>(k)];
        if (same) return p;
    }
    return 0;
}

inline void plain_delete(std::string& line, std::ptrdiff_t at, std::ptrdiff_t count) {
    if (at <= 0 || at > static_cast<std::ptrdiff_t>(line.size()) || count <= 0) return;
    std::string kept = line.substr(0, static_cast<std::size_t>(at - 1));
    const auto after = static_cast<std::size_t>(at - 1 + count);
    if (after < line.size()) kept += line.substr(after);
    line = kept;
}

inline void plain_insert(std::string& line, const std::string& what, std::ptrdiff_t at) {
    if (what.empty()) return;
    if (at <= 0) at = 1;
    if (at > static_cast<std::ptrdiff_t>(line.size())) {
        line += what;
        return;
    }
    line.insert(static_cast<std::size_t>(at - 1), what);
}

// Every occurrence of the entry's find text, the search going on after each inserted text;
// returns how many were replaced.
inline std::size_t plain_replace_all(std::string& line, const Entry& entry) {
    const std::string find = entry.find.substr(0, 255);
    const std::string with = entry.replace.substr(0, 255);
    std::size_t count = 0;
    std::ptrdiff_t p = plain_pos_from(find, line, 1);
    while (p != 0) {
        plain_delete(line, p, static_cast<std::ptrdiff_t>(find.size()));
        plain_insert(line, with, p);
        ++count;
        p = plain_pos_from(find, line, p + static_cast<std::ptrdiff_t>(with.size()));
    }
    return count;
}

inline void plain_apply_spisok(std::string& line, const std::vector<Entry>& rows) {
    for (const Entry& row : rows) plain_replace_all(line, row);
}

}  // namespace zanver::test
