// Fuzzes the list file reader together with the substitution. The input is a list file,
// the separator "\n#@#\n", then the text the list is applied to (any bytes, one line).
// The reader must agree with a plain reading of the entry line format, the written
// layout must read back to the same entries, and ReplacementList::apply must give what
// the literal algorithm gives: per entry, position from a start / delete / insert with texts cut to
// 255 characters, going on right after each inserted text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/replacement_list.h"
#include "core/text_buffer.h"
#include "fuzz_support.h"

namespace {

using zanver::Entry;

bool blank(char c) { return c == ' ' || c == '\t'; }

// One entry line: find text up to the first space or TAB, a run of spaces and TABs,
// then the replacement text up to a space, TAB, CR or '/'.
Entry reference_entry(std::string_view line) {
    Entry entry;
    std::size_t i = 0;
    for (; i < line.size() && !blank(line[i]); ++i) entry.find.push_back(line[i]);
    for (; i < line.size() && blank(line[i]); ++i) {}
    for (; i < line.size() && !blank(line[i]) && line[i] != '\r' && line[i] != '/'; ++i)
        entry.replace.push_back(line[i]);
    return entry;
}

std::vector<Entry> reference_entries(const zanver::TextBuffer& file) {
    std::vector<Entry> entries;
    for (const auto& line : file.lines())
        if (!line.empty() && line[0] != '/') entries.push_back(reference_entry(line));
    return entries;
}

// 1-based, from the start position on; 0 for an empty line or pattern, a line shorter
// than the pattern or than the start, or no match.
long ref_pos_from(const std::string& pattern, const std::string& line, long from) {
    if (from == 0) from = 1;
    const long n = static_cast<long>(line.size());
    const long m = static_cast<long>(pattern.size());
    if (n == 0 || m == 0 || n < m || n < from) return 0;
    for (long p = from; p + m - 1 <= n; ++p) {
        bool same = true;
        for (long k = 0; k < m && same; ++k)
            same = line[static_cast<std::size_t>(p - 1 + k)] == pattern[static_cast<std::size_t>(k)];
        if (same) return p;
    }
    return 0;
}

// At most the rest of the line goes; nothing for a position of 0 or less, past the end,
// or a count of 0 or less.
void ref_delete(std::string& line, long at, long count) {
    const long n = static_cast<long>(line.size());
    if (at <= 0 || at > n || count <= 0) return;
    line.erase(static_cast<std::size_t>(at - 1), static_cast<std::size_t>(std::min(count, n - at + 1)));
}

// An empty text changes nothing; a position of 0 or less inserts at the front, one past
// the end appends.
void ref_insert(std::string& line, const std::string& text, long at) {
    if (text.empty()) return;
    const long n = static_cast<long>(line.size());
    at = std::clamp(at, 1L, n + 1);
    line.insert(static_cast<std::size_t>(at - 1), text);
}

std::size_t ref_replace_all(std::string& line, const Entry& entry) {
    const std::string find = entry.find.substr(0, 255);
    const std::string with = entry.replace.substr(0, 255);
    std::size_t count = 0;
    long p = ref_pos_from(find, line, 1);
    while (p != 0) {
        ref_delete(line, p, static_cast<long>(find.size()));
        ref_insert(line, with, p);
        ++count;
        p = ref_pos_from(find, line, p + static_cast<long>(with.size()));
    }
    return count;
}

std::string ref_apply(std::string line, const std::vector<Entry>& entries) {
    for (const auto& entry : entries) ref_replace_all(line, entry);
    return line;
}

// A list's entries, checked against the reference on `line` and on each of its pieces
// between LF bytes (the same list object, applied again and again).
void check_apply(const zanver::ReplacementList& list, const std::vector<Entry>& entries, std::string_view text) {
    std::string line(text);
    zanver::ReplacementList::Scratch scratch(list);
    list.apply(line, scratch);
    fuzz::check(line == ref_apply(std::string(text), entries), "apply equals the literal substitution");
    std::string other(text);
    zanver::apply_spisok(other, list, scratch);
    fuzz::check(other == line, "apply_spisok is apply");
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find('\n', start), text.size());
        std::string piece(text.substr(start, end - start));
        const std::string expected = ref_apply(piece, entries);
        list.apply(piece, scratch);
        fuzz::check(piece == expected, "apply equals the literal substitution on a reused list and scratch");
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz::check;
    const auto [list_bytes, text] = fuzz::split(std::string_view(reinterpret_cast<const char*>(data), size));

    const zanver::TextBuffer file = zanver::TextBuffer::from_bytes(std::string(list_bytes));
    const std::vector<Entry> entries = zanver::parse_spisok(file);
    check(entries == reference_entries(file), "entries follow the entry line format");
    check(zanver::parse_spisok(file) == entries, "entries parse deterministically");
    for (const auto& entry : entries) {
        check(entry.find.find_first_of(" \t") == std::string::npos, "a find text holds no space or TAB");
        check(entry.replace.find_first_of(" \t\r/") == std::string::npos, "a replacement holds no space, TAB, CR or /");
    }

    // The layout the editor writes reads back to the same entries.
    const zanver::TextBuffer written = zanver::format_spisok(entries);
    check(written.size() == entries.size(), "one written line per entry");
    const zanver::TextBuffer reread = zanver::TextBuffer::from_bytes(written.to_bytes());
    check(zanver::parse_spisok(reread) == entries, "written entries read back the same");

    // Sorting keeps the entries and puts longer find texts first.
    std::vector<Entry> sorted = entries;
    zanver::sort_spisok(sorted);
    check(sorted.size() == entries.size(), "sorting keeps the entry count");
    for (std::size_t i = 1; i < sorted.size(); ++i)
        check(sorted[i - 1].find.size() >= sorted[i].find.size(), "sorted longest find text first");
    std::vector<Entry> a = sorted;
    std::vector<Entry> b = entries;
    const auto by_texts = [](const Entry& x, const Entry& y) {
        return x.find != y.find ? x.find < y.find : x.replace < y.replace;
    };
    std::sort(a.begin(), a.end(), by_texts);
    std::sort(b.begin(), b.end(), by_texts);
    check(a == b, "sorting is a permutation");

    if (fuzz::growth_bound(entries) * static_cast<double>(text.size() + 1) > fuzz::output_budget) return -1;

    // Single entries, then the whole list.
    for (const auto& entry : entries) {
        std::string line(text);
        std::string expected(text);
        const zanver::ReplacementList single(std::vector<Entry>{entry});
        zanver::ReplacementList::Scratch scratch(single);
        single.apply(line, scratch);
        ref_replace_all(expected, entry);
        check(line == expected, "one entry equals the literal algorithm");
    }
    zanver::ReplacementList list(entries);
    check(list.size() == entries.size(), "the list holds every entry");
    check_apply(list, entries, text);
    // The scan that large lists take, without the transition table.
    zanver::ReplacementList untabled;
    untabled.assign(entries, 0);
    check(!untabled.scans_by_table(), "no transition table with no cells to spare");
    check_apply(untabled, entries, text);

    // Loading a shorter list after a longer one leaves only the shorter list's entries.
    const std::vector<Entry> tail(entries.begin() + static_cast<std::ptrdiff_t>(entries.size() / 2), entries.end());
    list.assign(tail);
    check_apply(list, tail, text);
    list.clear();
    std::string untouched(text);
    zanver::ReplacementList::Scratch scratch(list);
    list.apply(untouched, scratch);
    check(untouched == text, "an empty list changes nothing");
    return 0;
}
