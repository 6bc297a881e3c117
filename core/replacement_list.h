#pragma once
// Replacement lists: the entries of a list file, the file's layout as it is read and as
// the editor writes it, and the active list that substitution applies to a line, entry by
// entry in row order.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/pattern_set.h"
#include "core/text_buffer.h"

namespace zanver {

// One find/replace pair. Both take part with at most their first 255 characters.
struct Entry {
    std::string find;
    std::string replace;
    friend bool operator==(const Entry&, const Entry&) = default;
};

constexpr std::size_t entry_text_limit = 255;

// How long the list may make one line (64 MiB, the longest line a source may hold).
constexpr std::size_t grown_line_limit = std::size_t{64} << 20;

// Raised by ReplacementList::apply when its entries would grow the line past
// grown_line_limit; the line is not finished and memory stays bounded. The run frame fills
// in the 1-based source line.
class LineGrowsTooLong : public std::length_error {
public:
    explicit LineGrowsTooLong(std::size_t source_line = 0)
        : std::length_error("line grows past the limit"), source_line_(source_line) {}
    std::size_t source_line() const noexcept { return source_line_; }

private:
    std::size_t source_line_;
};

// One non-blank, non-comment line of a list file: the find text up to the first space
// or TAB, a run of spaces and TABs, then the replacement text up to a space, TAB, CR or '/'.
Entry parse_entry_line(std::string_view line);

// The entries of a list file, in file order; blank lines and lines starting with '/' are skipped.
std::vector<Entry> parse_spisok(const TextBuffer& file);

// A text as it takes part in substitution: its first 255 characters.
inline std::string_view entry_text(std::string_view text) { return text.substr(0, entry_text_limit); }

// TABs between find and replacement text in a written entry line, by find-text length:
// 1-5 -> 5, 6-11 -> 4, 12-17 -> 3, 18-23 -> 2, 0 or 24 and more -> 1.
std::size_t separator_tabs(std::size_t find_length);

// find text, its TABs, replacement text.
std::string format_entry_line(const Entry& entry);

// One entry line per entry, in order; no comments, no heading.
TextBuffer format_spisok(const std::vector<Entry>& entries);

// Orders entries longest find text first, by the editor's quick sort over the keys
// 1000 - (length + 1). The sort is not stable: entries of equal length end where its
// partitioning leaves them, and lists saved before keep that order.
void sort_spisok(std::vector<Entry>& entries);

// The quick sort itself, over keys[lo..hi], swapping entries[i] along with keys[i].
void quick_sort(std::vector<long>& keys, std::vector<Entry>& entries, long lo, long hi);

// An active list is never changed by applying it, so one list can serve several runs at
// the same time; each run brings its own Scratch.
class ReplacementList {
public:
    // What applying the list to a line works in, reused from line to line by one run, so
    // applying allocates nothing once warmed up. It serves the list it was made for, as
    // long as the list stays as it is.
    class Scratch {
    public:
        explicit Scratch(const ReplacementList& list) : patterns_(list.patterns_) {}

    private:
        friend class ReplacementList;
        std::vector<std::size_t> candidates_;
        std::vector<std::size_t> fresh_;
        std::vector<std::size_t> merged_;
        std::string line_;
        PatternSet::Scratch patterns_;
    };

    ReplacementList() = default;
    explicit ReplacementList(std::vector<Entry> entries) { assign(std::move(entries)); }

    // `table_cells`: how large the find texts' transition table may grow (see PatternSet).
    void assign(std::vector<Entry> entries, std::size_t table_cells = PatternSet::default_table_cells);
    void clear() { assign({}); }

    const std::vector<Entry>& entries() const noexcept { return entries_; }
    // Every byte that occurs in a replacement text, once each: a line the list changed
    // holds no byte that it did not hold before, but these.
    std::string_view replacement_bytes() const noexcept { return replacement_bytes_; }
    std::size_t size() const noexcept { return entries_.size(); }
    // Whether the scan for find texts goes through the transition table.
    bool scans_by_table() const noexcept { return patterns_.has_table(); }

    // Applies every entry to the line, in row order, each to the line as the entries
    // before it left it. Only entries whose find text occurs in the line are tried; after
    // a change, the changed stretch is looked at again for find texts it brought in.
    // LineGrowsTooLong when the line would grow past grown_line_limit. Returns whether an
    // entry replaced anything: when not, the line is as it was. `vectors`: the search for
    // find texts passes over places sixteen at a time where it can.
    bool apply(std::string& line, Scratch& scratch, bool vectors = true) const;
    // The same on a line that stays as it is: the new line goes to `changed` (which may not
    // be `line`), untouched when nothing was replaced.
    bool apply(std::string_view line, std::string& changed, Scratch& scratch, bool vectors = true) const;

private:
    // Applies the candidates collected for the line, in row order, and those the changes
    // bring in.
    bool replace_candidates(std::string& line, Scratch& scratch, bool vectors) const;
    // The entries from row `after` on whose find text occurs in `text`, in row order.
    void collect(std::string_view text, std::size_t after, Scratch& scratch, std::vector<std::size_t>& into,
                 bool vectors) const;

    std::vector<Entry> entries_;
    std::string replacement_bytes_;
    PatternSet patterns_;                          // one pattern per distinct find text
    std::vector<std::vector<std::size_t>> users_;  // pattern -> entries with that find text
};

// Applies the active replacement list to the current line; whether it changed anything.
inline bool apply_spisok(std::string& line, const ReplacementList& list, ReplacementList::Scratch& scratch,
                         bool vectors = true) {
    return list.apply(line, scratch, vectors);
}

}  // namespace zanver
