// The written list layout and the order the editor saves in.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/replacement_list.h"
#include "tests/support/run_support.h"

namespace zanver {
namespace {

TEST(WrittenLayout, SeparatorTabsByFindLength) {
    struct Case {
        std::size_t length;
        std::size_t tabs;
    };
    const Case cases[] = {{0, 1},  {1, 5},  {5, 5},  {6, 4},  {11, 4},  {12, 3},  {17, 3},
                          {18, 2}, {23, 2}, {24, 1}, {25, 1}, {255, 1}, {1000, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        EXPECT_EQ(separator_tabs(c.length), c.tabs);
    }
}

TEST(WrittenLayout, EntryLines) {
    struct Case {
        Entry entry;
        std::string line;
    };
    const Case cases[] = {
        {{"abcdefg", "2"}, "abcdefg\t\t\t\t2"},
        {{"a", "1"}, "a\t\t\t\t\t1"},
        {{"a", ""}, "a\t\t\t\t\t"},
        {{"", "x"}, "\tx"},
        {{"", ""}, "\t"},
        {{std::string(12, 'f'), "r"}, std::string(12, 'f') + "\t\t\tr"},
        {{std::string(23, 'f'), "r"}, std::string(23, 'f') + "\t\tr"},
        {{std::string(24, 'f'), "r"}, std::string(24, 'f') + "\tr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        EXPECT_EQ(format_entry_line(c.entry), c.line);
    }
}

TEST(WrittenLayout, WrittenListsReadBack) {
    const std::vector<Entry> entries = {
        {"", "x"},     // one leading TAB, read back as an empty find text
        {"a", ""},     // deletes every "a"
        {"a/b", "c"},  // a slash after the first character survives
        {":==", ":="},
        {std::string(11, 'f'), "eleven"},
        {std::string(17, 'f'), "seventeen"},
        {std::string(30, 'f'), "thirty"},
        {"\xC0\xE0", "\xFF"},
    };
    const TextBuffer written = format_spisok(entries);
    ASSERT_EQ(written.size(), entries.size());
    EXPECT_EQ(written.line(0), "\tx");
    const TextBuffer read = TextBuffer::from_bytes(written.to_bytes());
    EXPECT_EQ(parse_spisok(read), entries);
}

TEST(WrittenLayout, TextsTheReaderCutsDoNotSurvive) {
    struct Case {
        const char* name;
        Entry written;
        std::vector<Entry> read_back;
    };
    const Case cases[] = {
        {"space in the find text", {"a b", "c"}, {{"a", "b"}}},
        {"space in the replacement", {"a", "b c"}, {{"a", "b"}}},
        {"slash in the replacement", {"a", "x/y"}, {{"a", "x"}}},
        {"find text starting with a slash is a comment", {"/x", "y"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_spisok(TextBuffer::from_bytes(format_spisok({c.written}).to_bytes())), c.read_back);
    }
}

TEST(SortSpisok, LongestFindTextFirst) {
    std::vector<Entry> entries = {{"a", "1"}, {"abcdefg", "2"}, {"abc", "3"}, {"ab", "4"}};
    sort_spisok(entries);
    EXPECT_EQ(entries, (std::vector<Entry>{{"abcdefg", "2"}, {"abc", "3"}, {"ab", "4"}, {"a", "1"}}));
    EXPECT_EQ(format_spisok(entries).to_bytes(),
              "abcdefg\t\t\t\t2\r\n"
              "abc\t\t\t\t\t3\r\n"
              "ab\t\t\t\t\t4\r\n"
              "a\t\t\t\t\t1\r\n");

    std::vector<Entry> none;
    sort_spisok(none);
    EXPECT_TRUE(none.empty());
    std::vector<Entry> one = {{"", "x"}};
    sort_spisok(one);
    EXPECT_EQ(one, (std::vector<Entry>{{"", "x"}}));
}

// Equal lengths in the order the partitioning leaves them, worked by hand: the pivot is
// the key in the middle, both scans stop on a key equal to it, and every stop swaps.
TEST(SortSpisok, EqualLengthsEndWhereThePartitioningLeavesThem) {
    struct Case {
        const char* name;
        std::vector<std::string> finds;  // the replacement of entry i is its number i
        std::vector<int> order;          // the numbers after sorting
    };
    const Case cases[] = {
        {"two equal: one swap", {"a", "b"}, {1, 0}},
        {"three equal: the ends swap, the middle stays", {"a", "b", "c"}, {2, 1, 0}},
        // 0123 -> 3120 -> 3210, then each half of two swaps again
        {"four equal", {"a", "b", "c", "d"}, {2, 3, 0, 1}},
        // 01234 -> 41230 -> 43210, then the halves 43 and 10 swap
        {"five equal", {"a", "b", "c", "d", "e"}, {3, 4, 2, 0, 1}},
        // the longer middle entry swaps with the first, then the last two swap
        {"a longer one between two equal", {"a", "bb", "c"}, {1, 2, 0}},
        {"already longest first", {"ccc", "bb", "a"}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Entry> entries;
        for (std::size_t i = 0; i < c.finds.size(); ++i) entries.push_back({c.finds[i], std::to_string(i)});
        std::vector<Entry> expected;
        for (const int i : c.order) expected.push_back(entries[static_cast<std::size_t>(i)]);
        sort_spisok(entries);
        EXPECT_EQ(entries, expected);
    }
}

// The editor's quick sort with its two recursive calls, written out as it is read.
void two_call_quick_sort(std::vector<long>& k, std::vector<Entry>& rows, long lo, long hi) {
    long i = lo;
    long j = hi;
    const long pivot = k[static_cast<std::size_t>((lo + hi) / 2)];
    do {
        while (k[static_cast<std::size_t>(i)] < pivot) i = i + 1;
        while (k[static_cast<std::size_t>(j)] > pivot) j = j - 1;
        if (i <= j) {
            std::swap(k[static_cast<std::size_t>(i)], k[static_cast<std::size_t>(j)]);
            std::swap(rows[static_cast<std::size_t>(i)], rows[static_cast<std::size_t>(j)]);
            i = i + 1;
            j = j - 1;
        }
    } while (!(i > j));
    if (lo < j) two_call_quick_sort(k, rows, lo, j);
    if (i < hi) two_call_quick_sort(k, rows, i, hi);
}

// The sort takes the larger part of each partition in a loop rather than by recursion;
// on any keys that must leave rows where the two calls leave them.
TEST(SortSpisok, QuickSortOnAnyKeysMatchesTheTwoCallForm) {
    std::mt19937 random(99);
    for (int trial = 0; trial < 3000; ++trial) {
        const std::size_t count = std::uniform_int_distribution<std::size_t>(1, 90)(random);
        const long spread = std::uniform_int_distribution<long>(1, 40)(random);
        std::vector<long> keys(count);
        std::vector<Entry> rows(count);
        for (std::size_t i = 0; i < count; ++i) {
            keys[i] = std::uniform_int_distribution<long>(-spread, spread)(random);
            rows[i] = {std::to_string(keys[i]), std::to_string(i)};
        }
        std::vector<long> two_call_keys = keys;
        std::vector<Entry> two_call_rows = rows;
        two_call_quick_sort(two_call_keys, two_call_rows, 0, static_cast<long>(count) - 1);

        quick_sort(keys, rows, 0, static_cast<long>(count) - 1);
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_EQ(keys, two_call_keys);
        ASSERT_EQ(rows, two_call_rows);
        for (std::size_t i = 1; i < count; ++i) ASSERT_LE(keys[i - 1], keys[i]);
    }
}

}  // namespace
}  // namespace zanver
