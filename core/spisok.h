#pragma once
// Replacement lists: entries and the list file reader.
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

// A text as it takes part in substitution: its first 255 characters.
inline std::string_view entry_text(std::string_view text) { return text.substr(0, entry_text_limit); }

}  // namespace zanver
