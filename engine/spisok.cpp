/*
 * Reads replacement list files into find/replace entries and substitutes one entry across a line.
 * parse_spisok hands each non-empty line not starting with '/' to parse_entry_line. replace_all
 * cuts both texts to 255 characters through entry_text and builds the new line in a scratch string
 * that is swapped in.
 */
#include "engine/spisok.h"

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

std::ptrdiff_t pos_from(std::string_view pattern, std::string_view line, std::ptrdiff_t from) {
    // Zero and negative starts both search from position 1; for example, "b" in "abc" from 0 gives
    // 2.
    if (from == 0) from = 1;
    const auto size = static_cast<std::ptrdiff_t>(line.size());
    if (line.empty() || pattern.empty() || size < static_cast<std::ptrdiff_t>(pattern.size()) || size < from)
        return 0;
    if (from < 1) from = 1;
    const auto found = line.find(pattern, static_cast<std::size_t>(from - 1));
    return found == std::string_view::npos ? 0 : static_cast<std::ptrdiff_t>(found) + 1;
}

std::size_t replace_all(std::string& line, std::string_view find, std::string_view with, std::string& scratch) {
    if (find.empty()) return 0;
    // Going on right after an inserted text is going on right after the replaced
    // occurrence in the line as it was, so the new line is built in one pass.
    const std::string_view old_line = line;
    std::size_t found = old_line.find(find);
    if (found == std::string_view::npos) return 0;
    scratch.clear();
    std::size_t done = 0;
    std::size_t count = 0;
    while (found != std::string_view::npos) {
        // Copies the untouched stretch between the previous match and this one.
        scratch.append(old_line.data() + done, found - done);
        scratch.append(with);
        done = found + find.size();
        ++count;
        // old_line is never changed, so searching from `done` never looks into an inserted text.
        found = old_line.find(find, done);
    }
    scratch.append(old_line.data() + done, old_line.size() - done);
    // After the swap, scratch holds the old line's storage for the next call to reuse.
    line.swap(scratch);
    return count;
}

std::size_t replace_all(std::string& line, const Entry& entry) {
    std::string scratch;
    return replace_all(line, entry_text(entry.find), entry_text(entry.replace), scratch);
}

}  // namespace zanver
