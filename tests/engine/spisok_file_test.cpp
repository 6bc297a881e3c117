// The written list layout and the order the editor saves in.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/spisok.h"
#include "engine/spisok_file.h"
#include "test_support.h"

namespace zanver {
namespace {

// The tab count drops by one for every six characters of find text: lengths 1 to 5 get five tabs,
// 6 to 11 four, 12 to 17 three, 18 to 23 two, and 24 or more one. An empty find text gets one.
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
    // Each line is the find text, its tabs, then the replacement. For example, "abcdefg" has 7
    // characters, so four tabs come before "2".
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

// Writing the list and reading it back through bytes must return the same entries, including empty
// texts and bytes above 0x7F.
TEST(WrittenLayout, WrittenListsReadBack) {
    const std::vector<Entry> entries = {
        {"", "x"},                         // one leading TAB, read back as an empty find text
        {"a", ""},                         // deletes every "a"
        {"a/b", "c"},                      // a slash after the first character survives
        {":==", ":="},
        {std::string(11, 'f'), "eleven"},
        {std::string(17, 'f'), "seventeen"},
        {std::string(30, 'f'), "thirty"},
        {"\xC0\xE0", "\xFF"},
    };
    const TextBuffer written = format_spisok(entries);
    // One written line per entry, with no heading line added.
    ASSERT_EQ(written.size(), entries.size());
    EXPECT_EQ(written.line(0), "\tx");
    const TextBuffer read = TextBuffer::from_bytes(written.to_bytes());
    EXPECT_EQ(parse_spisok(read), entries);
}

// The reader splits at a space, so "a b" comes back as find text "a" with replacement "b". It cuts
// a replacement at a slash, and it drops a line whose find text begins with a slash.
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

// Longer find texts come first. The written bytes end each line with CR LF, and an empty or
// one-entry list comes out as it went in.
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

// The editor's sort exactly as its procedure reads: a table with a heading row, keys
// k[0..N-1] for rows 1..N, two recursive calls.
void literal_quick_sort(std::vector<long>& k, std::vector<Entry>& table, long lo, long hi) {
    // Two indices close in from both ends around the middle key, swapping pairs that sit on the
    // wrong side, until they cross.
    long i = lo;
    long j = hi;
    const long pivot = k[static_cast<std::size_t>((lo + hi) / 2)];
    do {
        while (k[static_cast<std::size_t>(i)] < pivot) i = i + 1;
        while (k[static_cast<std::size_t>(j)] > pivot) j = j - 1;
        if (i <= j) {
            std::swap(k[static_cast<std::size_t>(i)], k[static_cast<std::size_t>(j)]);
            // Rows sit one place behind their keys because row 0 is the heading, so key i moves
            // together with row i+1.
            std::swap(table[static_cast<std::size_t>(i + 1)], table[static_cast<std::size_t>(j + 1)]);
            i = i + 1;
            j = j - 1;
        }
    } while (!(i > j));
    if (lo < j) literal_quick_sort(k, table, lo, j);
    if (i < hi) literal_quick_sort(k, table, i, hi);
}

std::vector<Entry> literal_sort_spisok(const std::vector<Entry>& entries) {
    // The heading row goes in at index 0 and must still be there after sorting.
    std::vector<Entry> table{{"ipp|Ruby", "bis"}};
    table.insert(table.end(), entries.begin(), entries.end());
    const long n = static_cast<long>(entries.size());
    std::vector<long> k(entries.size());
    for (long i = 0; i < n; ++i)
        k[static_cast<std::size_t>(i)] = 1000 - (static_cast<long>(table[static_cast<std::size_t>(i + 1)].find.size()) + 1);
    // An empty list skips the sort, because its middle key would be read from index 0 of an empty
    // vector.
    if (n > 0) literal_quick_sort(k, table, 0, n - 1);
    EXPECT_EQ(table[0], (Entry{"ipp|Ruby", "bis"})) << "the heading row moved";
    return {table.begin() + 1, table.end()};
}

// The sort does not keep equal rows in their input order, so ties can end anywhere. With lengths
// of only 0 to 6 and up to 70 entries there are many ties, and each must land where the editor's
// procedure leaves it.
TEST(SortSpisok, EqualLengthsEndWhereTheEditorsProcedureLeavesThem) {
    std::mt19937 random(2024);
    for (int trial = 0; trial < 3000; ++trial) {
        const std::size_t count = std::uniform_int_distribution<std::size_t>(0, 70)(random);
        const std::size_t longest = std::uniform_int_distribution<std::size_t>(0, 6)(random);
        std::vector<Entry> entries(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t length = std::uniform_int_distribution<std::size_t>(0, longest)(random);
            entries[i] = {std::string(length, 'f'), std::to_string(i)};  // the replacement tells the rows apart
        }
        SCOPED_TRACE("trial " + std::to_string(trial) + ", " + std::to_string(count) + " entries");
        const std::vector<Entry> expected = literal_sort_spisok(entries);
        std::vector<Entry> sorted = entries;
        sort_spisok(sorted);
        ASSERT_EQ(sorted, expected);
        for (std::size_t i = 1; i < sorted.size(); ++i) ASSERT_GE(sorted[i - 1].find.size(), sorted[i].find.size());
    }
}

// Keys here are arbitrary, with negatives and duplicates, so any difference in how the pointers
// move or stop shows up.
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
        std::vector<long> literal_keys = keys;
        std::vector<Entry> table{{"", ""}};
        table.insert(table.end(), rows.begin(), rows.end());
        // count is at least 1, so hi is never below lo on the first call.
        literal_quick_sort(literal_keys, table, 0, static_cast<long>(count) - 1);

        // quick_sort takes rows without a heading, so the rows it moves have the same indices as
        // their keys.
        quick_sort(keys, rows, 0, static_cast<long>(count) - 1);
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_EQ(keys, literal_keys);
        ASSERT_EQ(rows, std::vector<Entry>(table.begin() + 1, table.end()));
    }
}

}  // namespace
}  // namespace zanver
