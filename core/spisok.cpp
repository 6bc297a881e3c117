/*
 * Reads a replacement list file into find/replace entries in file order. Empty lines and lines
 * starting with '/' are skipped, and every other line is split at its blanks.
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

}  // namespace zanver
