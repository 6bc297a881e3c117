#include "core/replacement_list.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace zanver {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

Entry parse_entry_line(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && !is_blank(line[at])) ++at;
    Entry entry;
    entry.find.assign(line.substr(0, at));
    while (at < line.size() && is_blank(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !is_blank(line[at]) && line[at] != '\r' && line[at] != '/') ++at;
    entry.replace.assign(line.substr(start, at - start));
    return entry;
}

std::vector<Entry> parse_spisok(const TextBuffer& file) {
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < file.size(); ++i) {
        const std::string_view line = file.line(i);
        if (line.empty() || line.front() == '/') continue;
        entries.push_back(parse_entry_line(line));
    }
    return entries;
}

std::size_t separator_tabs(std::size_t find_length) {
    if (find_length >= 1 && find_length <= 5) return 5;
    if (find_length >= 6 && find_length <= 11) return 4;
    if (find_length >= 12 && find_length <= 17) return 3;
    if (find_length >= 18 && find_length <= 23) return 2;
    return 1;
}

std::string format_entry_line(const Entry& entry) {
    std::string line = entry.find;
    line.append(separator_tabs(entry.find.size()), '\t');
    line.append(entry.replace);
    return line;
}

TextBuffer format_spisok(const std::vector<Entry>& entries) {
    TextBuffer file;
    for (const Entry& entry : entries) file.append(format_entry_line(entry));
    return file;
}

void quick_sort(std::vector<long>& keys, std::vector<Entry>& entries, long lo, long hi) {
    // The two parts left after a partition are disjoint, so sorting the smaller one by
    // recursion and the larger one in this loop gives the same order as two recursive
    // calls, with the stack depth bounded by the logarithm of the list size.
    while (lo < hi) {
        long i = lo;
        long j = hi;
        const long pivot = keys[static_cast<std::size_t>((lo + hi) / 2)];
        do {
            while (keys[static_cast<std::size_t>(i)] < pivot) ++i;
            while (keys[static_cast<std::size_t>(j)] > pivot) --j;
            if (i <= j) {
                std::swap(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(j)]);
                std::swap(entries[static_cast<std::size_t>(i)], entries[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - lo < hi - i) {
            if (lo < j) quick_sort(keys, entries, lo, j);
            lo = i;
        } else {
            if (i < hi) quick_sort(keys, entries, i, hi);
            hi = j;
        }
    }
}

void sort_spisok(std::vector<Entry>& entries) {
    if (entries.empty()) return;
    std::vector<long> keys(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) keys[i] = 1000 - (static_cast<long>(entries[i].find.size()) + 1);
    quick_sort(keys, entries, 0, static_cast<long>(entries.size()) - 1);
}

void ReplacementList::assign(std::vector<Entry> entries, std::size_t table_cells) {
    entries_ = std::move(entries);
    users_.clear();
    std::vector<std::string_view> finds;
    std::unordered_map<std::string_view, std::size_t> pattern_of;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string_view find = entry_text(entries_[i].find);
        if (find.empty()) continue;  // an empty find text never matches
        auto [it, added] = pattern_of.try_emplace(find, finds.size());
        if (added) {
            finds.push_back(find);
            users_.emplace_back();
        }
        users_[it->second].push_back(i);
    }
    patterns_ = PatternSet(finds, table_cells);
    bool seen[256] = {};
    replacement_bytes_.clear();
    for (const Entry& entry : entries_) {
        for (const char c : entry_text(entry.replace)) {
            if (seen[static_cast<unsigned char>(c)]) continue;
            seen[static_cast<unsigned char>(c)] = true;
            replacement_bytes_ += c;
        }
    }
}

namespace {

// Where one entry changed a line: the changed stretch runs from `begin` (the first
// occurrence, which the text before it does not move) to `end` in the new line.
struct Change {
    std::size_t count = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Replaces every occurrence of `find`, left to right. The search goes on right after each
// inserted text and never looks into it, which is going on right after the replaced
// occurrence in the line as it was, so the new line is built in one pass.
Change replace_every(std::string& line, std::string_view find, std::string_view with, std::string& scratch) {
    const std::string_view old_line = line;
    std::size_t found = old_line.find(find);
    if (found == std::string_view::npos) return {};
    Change change;
    change.begin = found;
    scratch.clear();
    std::size_t done = 0;
    while (found != std::string_view::npos) {
        scratch.append(old_line.data() + done, found - done);
        scratch.append(with);
        if (scratch.size() > grown_line_limit) throw LineGrowsTooLong();
        done = found + find.size();
        ++change.count;
        found = old_line.find(find, done);
    }
    const std::size_t tail = old_line.size() - done;
    if (scratch.size() + tail > grown_line_limit) throw LineGrowsTooLong();
    scratch.append(old_line.data() + done, tail);
    line.swap(scratch);
    change.end = line.size() - tail;
    return change;
}

}  // namespace

void ReplacementList::collect(std::string_view text, std::size_t after, Scratch& scratch,
                              std::vector<std::size_t>& into, bool vectors) const {
    into.clear();
    patterns_.find_in(
        text, scratch.patterns_,
        [&](std::size_t pattern) {
            for (const std::size_t entry : users_[pattern])
                if (entry >= after) into.push_back(entry);
        },
        vectors);
    // Most lines hold one find text at most.
    if (into.size() > 1) std::sort(into.begin(), into.end());
}

// Inline in both forms of apply: it is the rest of each.
[[gnu::always_inline]] inline bool ReplacementList::replace_candidates(std::string& line, Scratch& scratch,
                                                                       bool vectors) const {
    // The candidates always include every later entry whose find text occurs in the line.
    std::vector<std::size_t>& candidates = scratch.candidates_;
    std::vector<std::size_t>& fresh = scratch.fresh_;
    std::vector<std::size_t>& merged = scratch.merged_;
    const std::size_t reach = patterns_.longest() - 1;
    std::size_t next = 0;
    bool changed = false;
    while (next < candidates.size()) {
        const std::size_t row = candidates[next++];
        const Entry& entry = entries_[row];
        const Change change = replace_every(line, entry_text(entry.find), entry_text(entry.replace), scratch.line_);
        if (change.count == 0) continue;
        changed = true;
        // A find text that occurs now but did not before overlaps the changed stretch (or
        // spans the gap a deletion left), so only that stretch and its reach are searched again.
        const std::size_t from = change.begin > reach ? change.begin - reach : 0;
        const std::size_t to = std::min(line.size(), change.end + reach);
        if (from >= to) continue;
        collect(std::string_view(line).substr(from, to - from), row + 1, scratch, fresh, vectors);
        if (fresh.empty()) continue;
        merged.clear();
        std::set_union(candidates.begin() + static_cast<std::ptrdiff_t>(next), candidates.end(), fresh.begin(),
                       fresh.end(), std::back_inserter(merged));
        candidates.swap(merged);
        next = 0;
    }
    return changed;
}

bool ReplacementList::apply(std::string& line, Scratch& scratch, bool vectors) const {
    if (patterns_.empty() || line.empty()) return false;
    collect(line, 0, scratch, scratch.candidates_, vectors);
    return replace_candidates(line, scratch, vectors);
}

bool ReplacementList::apply(std::string_view line, std::string& changed, Scratch& scratch, bool vectors) const {
    if (patterns_.empty() || line.empty()) return false;
    collect(line, 0, scratch, scratch.candidates_, vectors);
    // The first candidate occurs in the line, so the line changes as soon as there is one.
    if (scratch.candidates_.empty()) return false;
    changed.assign(line);
    return replace_candidates(changed, scratch, vectors);
}

}  // namespace zanver
