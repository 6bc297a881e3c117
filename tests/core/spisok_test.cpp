// Reading list files, substituting one entry, and load_spisok.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/replacement_list.h"
#include "io/file_error.h"
#include "io/text_files.h"
#include "tests/core/plain_substitution.h"
#include "tests/support/run_support.h"

namespace zanver {
namespace {

// The find text runs up to the first space or TAB. After any run of spaces and TABs, the
// replacement runs until a space, TAB, slash or CR. A slash inside the find text is kept.
TEST(ListFile, EntryLineParts) {
    struct Case {
        std::string line;
        Entry entry;
    };
    const Case cases[] = {
        {"abc\txyz", {"abc", "xyz"}},
        {"abc    xyz // note", {"abc", "xyz"}},
        {"a/b c", {"a/b", "c"}},  // a slash inside the find text stays
        {"abc/\tx", {"abc/", "x"}},
        {"abc", {"abc", ""}},  // nothing after the find text: deletes it
        {"abc\t", {"abc", ""}},
        {"abc \t \t", {"abc", ""}},
        {"abc x/y", {"abc", "x"}},  // the replacement stops at a slash
        {"abc\t/note", {"abc", ""}},
        {"abc \t\t  xyz tail", {"abc", "xyz"}},  // any run of spaces and TABs separates
        {"abc\txyz\tmore", {"abc", "xyz"}},
        {"abc\tx\ry", {"abc", "x"}},  // and at a CR
        {" abc", {"", "abc"}},        // a leading blank gives an empty find text
        {"\tabc", {"", "abc"}},
        {"   ", {"", ""}},
        {":==\t\t\t\t\t:=", {":==", ":="}},
        {"\xC0\xC1\t\xE0\xFF", {"\xC0\xC1", "\xE0\xFF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        EXPECT_EQ(parse_entry_line(c.line), c.entry);
    }
}

// Only empty lines and lines whose first byte is a slash are dropped. Every other line becomes an
// entry in file order.
TEST(ListFile, SkipsBlankAndCommentLinesOnly) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Entry> entries;
    };
    // In the mixed case, " b" starts with a blank and gives an empty find text. "last" has no
    // final break and is still read as an entry.
    const Case cases[] = {
        {"empty file", "", {}},
        {"comments and blank lines only", "/ one\r\n\r\n// two\r\n/abc xyz\r\n\r\n/\r\n", {}},
        {"entries in file order", "b\tc\r\nab\tb\r\n", {{"b", "c"}, {"ab", "b"}}},
        {"mixed line ends and no final break",
         "/ head\r\n\r\nabc\txyz\n b\rlast",
         {{"abc", "xyz"}, {"", "b"}, {"last", ""}}},
        {"a blank-only line is an entry", "  \t\r\nx\ty\r\n", {{"", ""}, {"x", "y"}}},
        {"an indented comment is an entry that does nothing", " // x\r\n", {{"", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_spisok(TextBuffer::from_bytes(c.bytes)), c.entries);
    }
}

// The reference the substitution is held against finds what the list rules say.
TEST(PlainSubstitution, PosFrom) {
    // Positions are 1-based and 0 means not found. A start of 0 is searched like 1, and an empty
    // pattern finds nothing.
    struct Case {
        const char* pattern;
        const char* line;
        std::ptrdiff_t from;
        std::ptrdiff_t position;
    };
    // For example, "b" in "abcb" from 3 finds the second b at 4, while from 5 the start lies past
    // the 4 bytes and gives 0.
    const Case cases[] = {
        {"b", "abcb", 0, 2},  // 0 counts as 1
        {"b", "abcb", 1, 2},   {"b", "abcb", 2, 2},  {"b", "abcb", 3, 4},
        {"b", "abcb", 4, 4},   {"b", "abcb", 5, 0},  // the line is shorter than the start position
        {"ab", "xxab", 3, 3},  {"ab", "xxab", 4, 0}, {"c", "abc", 3, 3},
        {"", "abc", 1, 0},     {"a", "", 1, 0},      {"a", "", 0, 0},
        {"abcd", "abc", 1, 0}, {"x", "abc", 1, 0},   {"B", "abc", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " in " + c.line + " from " + std::to_string(c.from));
        EXPECT_EQ(test::plain_pos_from(c.pattern, c.line, c.from), c.position);
    }
}

// After each replacement the search resumes just past the inserted text. For example, "ab" to "a"
// on "abb" makes "ab" and then searches only the last "b", so nothing more matches.
TEST(Substitution, OneEntryGoesOnAfterEachInsertedText) {
    const std::string a255(255, 'a');
    const std::string r300(300, 'r');
    struct Case {
        const char* name;
        Entry entry;
        std::string line;
        std::string result;
        std::size_t count;
    };
    // The 255 cases show that find texts and replacements are cut to 255 bytes. So a255 plus "b"
    // matches the first 255 bytes of a255 plus "c".
    const Case cases[] = {
        {"inserted text not searched again", {"abc", "xabcx"}, "abcabc", "xabcxxabcx", 2},
        {"each occurrence once", {"abcd", "x"}, "abcdabcd", "xx", 2},
        {"empty replacement deletes", {"abc", ""}, "xabcyabc", "xy", 2},
        {"left to right, no overlaps", {"aa", "a"}, "aaaa", "aa", 2},
        {"odd run", {"aa", "b"}, "aaa", "ba", 1},
        {"growing replacement", {"a", "aa"}, "aaa", "aaaaaa", 3},
        {"no re-search across the inserted text", {"ab", "a"}, "abb", "ab", 1},
        {"nor into what follows it", {"ba", "b"}, "bbaa", "bba", 1},
        {"swap", {"ab", "ba"}, "aab", "aba", 1},
        {"no match", {"x", "y"}, "abc", "abc", 0},
        {"empty line", {"x", "y"}, "", "", 0},
        {"empty find text never matches", {"", "x"}, "abc", "abc", 0},
        {"case-sensitive", {"Abc", "x"}, "abc", "abc", 0},
        {"high bytes",
         {"\xE0", "\xC0\xC0"},
         "a\xE0"
         "b\xE0",
         "a\xC0\xC0"
         "b\xC0\xC0",
         2},
        {"find cut to 255", {a255 + "b", "X"}, a255 + "c", "Xc", 1},
        {"find of exactly 255", {a255, "X"}, a255 + a255 + "a", "XXa", 2},
        {"replacement cut to 255", {"k", r300}, "k k", std::string(255, 'r') + " " + std::string(255, 'r'), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list's apply and the plain reference must give the same line. The replacement count
        // is checked against the reference alone.
        std::string line = c.line;
        const ReplacementList list(std::vector<Entry>{c.entry});
        ReplacementList::Scratch scratch(list);
        list.apply(line, scratch);
        EXPECT_EQ(line, c.result);
        std::string plain = c.line;
        EXPECT_EQ(test::plain_replace_all(plain, c.entry), c.count);
        EXPECT_EQ(plain, c.result);
    }
}

// The failed load empties the list as well as throwing, so the two earlier entries no longer
// change "ac".
TEST(LoadSpisok, MissingFileRaisesCannotOpenWithTheFullPathAndLeavesNoEntries) {
    test::TempFolder folder;
    const std::string path = folder.file("ippmain.txt");
    ReplacementList list(std::vector<Entry>{{"a", "b"}, {"c", "d"}});
    try {
        load_spisok(list, path);
        FAIL() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_EQ(error.failure(), FileFailure::cannot_open);
        EXPECT_EQ(error.file_name(), path);
        EXPECT_EQ(std::string(error.what()), "Cannot open file " + path);
    }
    EXPECT_EQ(list.size(), 0u);
    std::string line = "ac";
    // As in each test here, the Scratch is made from the list after its last load.
    ReplacementList::Scratch scratch(list);
    list.apply(line, scratch);
    EXPECT_EQ(line, "ac");
}

// Opening a folder fails the same way as a missing file, and it clears the list too.
TEST(LoadSpisok, AFolderCannotBeOpened) {
    test::TempFolder folder;
    ReplacementList list(std::vector<Entry>{{"a", "b"}});
    EXPECT_THROW(load_spisok(list, folder.path().string()), FileError);
    EXPECT_EQ(list.size(), 0u);
}

// Each load replaces every entry, so a shorter file leaves nothing of the longer one before it.
TEST(LoadSpisok, AShorterListAfterALongerOneLeavesOnlyItsEntries) {
    test::TempFolder folder;
    const std::string path = folder.file("rubymain.txt");
    ReplacementList list;
    test::write_bytes(path, "/ long\r\none\t1\r\ntwo\t2\r\nthree\t3\r\n");
    load_spisok(list, path);
    EXPECT_EQ(list.entries(), (std::vector<Entry>{{"one", "1"}, {"two", "2"}, {"three", "3"}}));

    // This file uses an LF break, and it is read the same way as CR LF.
    test::write_bytes(path, "two\tTWO\n");
    load_spisok(list, path);
    EXPECT_EQ(list.entries(), (std::vector<Entry>{{"two", "TWO"}}));
    std::string line = "one two three";
    ReplacementList::Scratch two(list);
    // Only "two" changes, which shows that "one" and "three" from the earlier load are gone.
    list.apply(line, two);
    EXPECT_EQ(line, "one TWO three");

    // A file with only comments and blank lines loads as an empty list, which changes nothing.
    test::write_bytes(path, "/ only comments\r\n\r\n");
    load_spisok(list, path);
    EXPECT_EQ(list.size(), 0u);
    line = "one two three";
    ReplacementList::Scratch none(list);
    list.apply(line, none);
    EXPECT_EQ(line, "one two three");
}

}  // namespace
}  // namespace zanver
