/*
 * Applies a list of replacement entries to a line in list order. A PatternSet built over the
 * distinct non-empty find texts finds which entries can match at all. users_ maps each pattern
 * index to every entry row that shares that text.
 */
#include "engine/replacement_list.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "engine/file_io.h"

namespace zanver {


void ReplacementList::assign(std::vector<Entry> entries) {
    entries_ = std::move(entries);
    users_.clear();
    std::vector<std::string_view> finds;
    std::unordered_map<std::string_view, std::size_t> pattern_of;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string_view find = entry_text(entries_[i].find);
        if (find.empty()) continue;  // an empty find text never matches
        // Duplicate find texts share one pattern: if entries 0 and 3 both find "ab", pattern 0
        // lists rows {0, 3}.
        auto [it, added] = pattern_of.try_emplace(find, finds.size());
        if (added) {
            finds.push_back(find);
            users_.emplace_back();
        }
        users_[it->second].push_back(i);
    }
    patterns_ = PatternSet(finds);
}

void ReplacementList::collect_candidates(const std::string& line, std::size_t after) const {
    candidates_.clear();
    patterns_.find_in(line, [&](std::size_t pattern) {
        for (const std::size_t entry : users_[pattern])
            if (entry >= after) candidates_.push_back(entry);
    });
    // Sorting restores list order, whatever order the patterns are reported in.
    std::sort(candidates_.begin(), candidates_.end());
}

void ReplacementList::apply(std::string& line) const {
    if (patterns_.empty() || line.empty()) return;
    collect_candidates(line, 0);
    std::size_t next = 0;
    while (next < candidates_.size()) {
        const Entry& entry = entries_[candidates_[next]];
        const std::size_t row = candidates_[next];
        if (replace_all(line, entry_text(entry.find), entry_text(entry.replace), scratch_) > 0) {
            // The line changed: later entries may now occur where they did not, or not at all.
            collect_candidates(line, row + 1);
            next = 0;
        } else {
            ++next;
        }
    }
}

void load_spisok(ReplacementList& list, const std::string& path) {
    // The list is cleared before reading, so if reading the file fails the list is left empty
    // rather than holding the old entries.
    list.clear();
    TextBuffer file;
    read_text_file(file, path);
    list.assign(parse_spisok(file));
}

}  // namespace zanver
