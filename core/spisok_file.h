#pragma once
// Writing replacement lists: the order the editor saves in and the written line layout.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/spisok.h"
#include "engine/text_buffer.h"

namespace zanver {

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

}  // namespace zanver
