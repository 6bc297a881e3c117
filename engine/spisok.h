#pragma once
// Replacement lists ("spisok"): entries, the list file reader and the substitution of
// one entry in a line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text_buffer.h"

namespace zanver {

// One find/replace pair. Both take part with at most their first 255 characters.
struct Entry {
    std::string find;
    std::string replace;
    friend bool operator==(const Entry&, const Entry&) = default;
};

constexpr std::size_t entry_text_limit = 255;

// One non-blank, non-comment line of a list file: the find text up to the first space
// or TAB, a run of spaces and TABs, then the replacement text up to a space, TAB, CR or '/'.
Entry parse_entry_line(std::string_view line);

// The entries of a list file, in file order; blank lines and lines starting with '/' are skipped.
std::vector<Entry> parse_spisok(const TextBuffer& file);

// 1-based position of `pattern` in `line` at or after `from` (0 counts as 1); 0 when the
// line or pattern is empty, the line is shorter than the pattern or than `from`, or on no match.
std::ptrdiff_t pos_from(std::string_view pattern, std::string_view line, std::ptrdiff_t from);

// Replaces every occurrence of the entry's find text in `line`, left to right; the search
// goes on right after each inserted text and never looks into it. Returns the count.
std::size_t replace_all(std::string& line, const Entry& entry);
// The same with texts already cut; `scratch` is reused storage that saves an allocation.
std::size_t replace_all(std::string& line, std::string_view find, std::string_view with, std::string& scratch);

// A text as it takes part in substitution: its first 255 characters.
inline std::string_view entry_text(std::string_view text) { return text.substr(0, entry_text_limit); }

}  // namespace zanver
