#include "engine/spisok_file.h"

#include <utility>

namespace zanver {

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
    for (std::size_t i = 0; i < entries.size(); ++i)
        keys[i] = 1000 - (static_cast<long>(entries[i].find.size()) + 1);
    quick_sort(keys, entries, 0, static_cast<long>(entries.size()) - 1);
}

}  // namespace zanver
