#pragma once
// The active replacement list: the entries of the list file loaded last, and the
// substitution that applies them all to a line, in row order.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pattern_set.h"
#include "engine/spisok.h"

namespace zanver {

class ReplacementList {
public:
    ReplacementList() = default;
    explicit ReplacementList(std::vector<Entry> entries) { assign(std::move(entries)); }

    // `table_cells`: how large the find texts' transition table may grow (see PatternSet).
    void assign(std::vector<Entry> entries, std::size_t table_cells = PatternSet::default_table_cells);
    void clear() { assign({}); }

    const std::vector<Entry>& entries() const noexcept { return entries_; }
    std::size_t size() const noexcept { return entries_.size(); }
    // Whether the scan for find texts goes through the transition table.
    bool scans_by_table() const noexcept { return patterns_.has_table(); }

    // Applies every entry to the line, in row order, each to the line as the entries
    // before it left it. Only entries whose find text occurs in the line are tried; after
    // a change, the changed stretch is looked at again for find texts it brought in.
    void apply(std::string& line) const;

private:
    // The entries from row `after` on whose find text occurs in `text`, in row order.
    void collect(std::string_view text, std::size_t after, std::vector<std::size_t>& into) const;

    std::vector<Entry> entries_;
    PatternSet patterns_;                            // one pattern per distinct find text
    std::vector<std::vector<std::size_t>> users_;    // pattern -> entries with that find text
    // Scratch reused from line to line, so applying allocates nothing once warmed up.
    mutable std::vector<std::size_t> candidates_;
    mutable std::vector<std::size_t> fresh_;
    mutable std::vector<std::size_t> merged_;
    mutable std::string scratch_;
};

// Applies the active replacement list to the current line.
inline void apply_spisok(std::string& line, const ReplacementList& list) { list.apply(line); }

// Empties the list, then fills it from the list file `path` (the full path, as the
// error message shows it); raises "Cannot open file" and leaves it empty when unreadable.
void load_spisok(ReplacementList& list, const std::string& path);

}  // namespace zanver
