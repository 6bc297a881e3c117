// apply_spisok: every entry in row order, each on the line the entries before it left.
// ReplacementList::apply only tries the entries whose find text occurs in the line, so it
// is checked here against a plain form written step by step from the list rules.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/replacement_list.h"
#include "engine/spisok.h"
#include "test_support.h"

namespace zanver {
namespace {

// ---- The plain form: pos_from, delete, insert, one entry after the other. ----

// 1-based position of the pattern at or after `from`, or 0.
std::ptrdiff_t plain_pos_from(const std::string& pattern, const std::string& line, std::ptrdiff_t from) {
    // A start of 0 is treated as 1. An empty line, an empty pattern, a pattern longer than the
    // line, or a start past the end each give 0.
    if (from == 0) from = 1;
    const auto length = static_cast<std::ptrdiff_t>(line.size());
    const auto width = static_cast<std::ptrdiff_t>(pattern.size());
    if (line.empty() || pattern.empty() || length < width || length < from) return 0;
    // The loop stops at the last position where the whole pattern still fits. For example, "ab" in
    // "xab" tries p=1 and then p=2, and returns 2.
    for (std::ptrdiff_t p = from; p + width - 1 <= length; ++p) {
        bool same = true;
        for (std::ptrdiff_t k = 0; k < width && same; ++k)
            same = line[static_cast<std::size_t>(p - 1 + k)] == pattern[static_cast<std::size_t>(k)];
        if (same) return p;
    }
    return 0;
}

void plain_delete(std::string& line, std::ptrdiff_t at, std::ptrdiff_t count) {
    // A position outside 1..size or a count below 1 leaves the line as it is.
    if (at <= 0 || at > static_cast<std::ptrdiff_t>(line.size()) || count <= 0) return;
    std::string kept = line.substr(0, static_cast<std::size_t>(at - 1));
    // after is the 0-based index of the first byte kept behind the cut. For "abcdef" with at=2 and
    // count=2 it is 3, leaving "a"+"def". If it reaches the end, everything from at onward goes.
    const auto after = static_cast<std::size_t>(at - 1 + count);
    if (after < line.size()) kept += line.substr(after);
    line = kept;
}

void plain_insert(std::string& line, const std::string& what, std::ptrdiff_t at) {
    if (what.empty()) return;
    // Positions below 1 insert at the front and positions past the end append, so every call
    // changes the line unless what is empty.
    if (at <= 0) at = 1;
    if (at > static_cast<std::ptrdiff_t>(line.size())) {
        line += what;
        return;
    }
    line.insert(static_cast<std::size_t>(at - 1), what);
}

std::size_t plain_replace_all(std::string& line, const Entry& entry) {
    // Both texts are cut to 255 characters first, so a longer find text matches on its first 255
    // characters only.
    const std::string find = entry.find.substr(0, 255);
    const std::string with = entry.replace.substr(0, 255);
    std::size_t count = 0;
    std::ptrdiff_t p = plain_pos_from(find, line, 1);
    while (p != 0) {
        plain_delete(line, p, static_cast<std::ptrdiff_t>(find.size()));
        plain_insert(line, with, p);
        ++count;
        // The next search starts just past the inserted text, so a replacement is never searched
        // again. For example, "a" -> "aa" on "a" gives "aa" with a count of 1 instead of looping
        // forever.
        p = plain_pos_from(find, line, p + static_cast<std::ptrdiff_t>(with.size()));
    }
    return count;
}

void plain_apply_spisok(std::string& line, const std::vector<Entry>& rows) {
    // Each row works on the line the rows before it left, and no row is tried a second time.
    for (const Entry& row : rows) plain_replace_all(line, row);
}

// ---- Worked examples. ----

TEST(ApplySpisok, RowOrderExamples) {
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        std::string line;
        std::string result;
    };
    const Case cases[] = {
        {"ab->b then b->c", {{"ab", "b"}, {"b", "c"}}, "ab", "c"},
        {"b->c then ab->b", {{"b", "c"}, {"ab", "b"}}, "ab", "ac"},
        {"empty list", {}, "ab", "ab"},
        {"empty line", {{"a", "b"}}, "", ""},
        {"empty find text changes nothing", {{"", "x"}, {" ", "y"}}, "a b", "ayb"},
        {"duplicate find texts: the second finds nothing", {{"a", "b"}, {"a", "c"}}, "a", "b"},
        {"an entry brings back an earlier find text", {{"a", "b"}, {"b", "a"}, {"a", "c"}}, "a", "c"},
        {"an earlier entry is not tried again", {{"b", "c"}, {"a", "b"}}, "a", "b"},
        {"a replacement creates a later find text", {{"x", "ab"}, {"ab", "Q"}}, "x", "Q"},
        {"a replacement spans a later find text", {{"x", "b"}, {"ab", "Q"}}, "axa", "Qa"},
        {"a replacement destroys a later find text", {{"ab", "x"}, {"b", "Y"}}, "ab", "x"},
        {"a deletion joins a later find text", {{"-", ""}, {"ab", "Z"}}, "a-b", "Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each example runs through the list and through the plain form. A wrong example can then
        // be told apart from a wrong list.
        const ReplacementList list(c.entries);
        std::string line = c.line;
        apply_spisok(line, list);
        EXPECT_EQ(line, c.result);
        std::string plain = c.line;
        plain_apply_spisok(plain, c.entries);
        EXPECT_EQ(plain, c.result) << "the plain form disagrees with the example";
    }
}

// ---- Random lists and lines over a small alphabet. ----

class Generator {
public:
    // A fixed seed makes every generated list and line repeatable, so a printed failure can be
    // rerun.
    Generator(unsigned seed, std::string alphabet) : random_(seed), alphabet_(std::move(alphabet)) {}

    // below(n) is uniform over 0..n-1, so n must be at least 1.
    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
    bool one_in(std::size_t n) { return below(n) == 0; }

    std::string text(std::size_t min_length, std::size_t max_length) {
        // min_length + below(max_length - min_length + 1) gives a length in min_length..max_length
        // inclusive.
        std::string result(min_length + below(max_length - min_length + 1), ' ');
        for (char& c : result) c = alphabet_[below(alphabet_.size())];
        return result;
    }
    // A long run of the first letter with a little noise, so 255-character texts match.
    std::string long_text(std::size_t min_run, std::size_t max_run) {
        std::string result(min_run + below(max_run - min_run + 1), alphabet_[0]);
        for (int k = 0; k < 3; ++k)
            if (one_in(2)) result[below(result.size())] = alphabet_[below(alphabet_.size())];
        return result + text(0, 2);
    }

    // Short lists grow a line at most twice per entry; long lists hold texts over 255
    // characters and never grow a line much.
    std::vector<Entry> list(bool long_texts) {
        // A list has 0 to 8 entries, so empty lists are covered too.
        std::vector<Entry> entries(below(9));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Entry& entry = entries[i];
            if (i > 0 && one_in(6)) {
                entry.find = entries[below(i)].find;  // a duplicate find text
            } else if (one_in(10)) {
                entry.find.clear();
            } else if (long_texts && one_in(3)) {
                entry.find = long_text(250, 262);
            } else {
                entry.find = text(1, 3);
            }
            // Find texts over 200 characters get either a long or a short replacement. Short ones
            // never get a replacement longer than the find text with long texts, and at most one
            // longer, capped at 4, without them.
            if (entry.find.size() > 200)
                entry.replace = one_in(2) ? long_text(240, 300) : text(0, 3);
            else
                entry.replace = text(0, long_texts ? entry.find.size() : std::min<std::size_t>(entry.find.size() + 1, 4));
        }
        return entries;
    }

    std::string line(bool long_texts) {
        // With long texts, three lines in four are long runs. Otherwise a line is up to 20 random
        // letters.
        if (long_texts && !one_in(4)) return long_text(240, 600) + text(0, 10);
        return text(0, 20);
    }

private:
    std::mt19937 random_;
    std::string alphabet_;
};

struct Coverage {
    // Lines checked, lines the plain form changed, and entries whose cut find text of exactly 255
    // characters matched at least once.
    std::size_t lines = 0;
    std::size_t changed = 0;
    std::size_t created = 0;    // an entry matched a text the source line did not hold
    std::size_t destroyed = 0;  // an entry found nothing although the source line held its text
    std::size_t long_matches = 0;
};

void check_random_lists(unsigned seed, const std::string& alphabet, bool long_texts, Coverage& coverage) {
    SCOPED_TRACE("seed " + std::to_string(seed) + (long_texts ? ", long texts" : ", short texts"));
    Generator generate(seed, alphabet);
    ReplacementList list;  // reused, so every assign must rebuild it completely
    for (int round = 0; round < (long_texts ? 80 : 300); ++round) {
        const std::vector<Entry> entries = generate.list(long_texts);
        list.assign(entries);
        for (int n = 0; n < 30; ++n) {
            const std::string source = generate.line(long_texts);
            std::string expected = source;
            for (const Entry& entry : entries) {
                const std::string find = entry.find.substr(0, 255);
                // held looks at the source line, not at the line the earlier rows left. Comparing
                // it with count therefore singles out the rows that earlier rows made match or
                // stopped from matching.
                const bool held = !find.empty() && source.find(find) != std::string::npos;
                const std::size_t count = plain_replace_all(expected, entry);
                if (count > 0 && !held) ++coverage.created;
                if (count == 0 && held) ++coverage.destroyed;
                if (count > 0 && find.size() == 255) ++coverage.long_matches;
            }
            std::string line = source;
            list.apply(line);
            ++coverage.lines;
            if (expected != source) ++coverage.changed;
            // The whole list is printed so the case can be rerun by hand. FAIL returns only from
            // this function, so the caller checks HasFatalFailure.
            if (line != expected) {
                std::string trace;
                for (const Entry& entry : entries)
                    trace += testing::PrintToString(entry.find) + " -> " + testing::PrintToString(entry.replace) + "\n";
                FAIL() << "line " << testing::PrintToString(source) << "\nlist:\n"
                       << trace << "expected " << testing::PrintToString(expected) << "\ngot "
                       << testing::PrintToString(line);
            }
        }
    }
}

TEST(ApplySpisok, MatchesThePlainFormOnRandomListsAndLines) {
    Coverage coverage;
    // The third alphabet is built with an explicit length of 3 so that its zero byte is kept,
    // which puts bytes 0 and 0xE0 into texts.
    const std::string alphabets[] = {"ab", "abc", std::string("a\0\xE0", 3)};
    for (unsigned seed = 1; seed <= 6; ++seed) {
        // seed % 3 picks the alphabet, and long runs use seeds above 100 so they draw different
        // numbers from the short runs.
        check_random_lists(seed, alphabets[seed % 3], false, coverage);
        check_random_lists(seed + 100, alphabets[seed % 3], true, coverage);
        if (HasFatalFailure()) return;
    }
    // The random lists really exercised what they are there for.
    EXPECT_GT(coverage.lines, 60000u);
    EXPECT_GT(coverage.changed, coverage.lines / 3);
    EXPECT_GT(coverage.created, 1000u);
    EXPECT_GT(coverage.destroyed, 1000u);
    EXPECT_GT(coverage.long_matches, 100u);
}

TEST(ApplySpisok, ReplaceAllAndPosFromMatchThePlainForm) {
    Generator generate(7, "ab");
    for (int n = 0; n < 20000; ++n) {
        // Find texts of length 0 to 3 include the empty one, and from ranges over 0..size+2, which
        // covers the start of 0 and starts past the end.
        const Entry entry{generate.text(0, 3), generate.text(0, 4)};
        const std::string source = generate.text(0, 16);
        std::string line = source;
        std::string plain = source;
        SCOPED_TRACE(entry.find + " -> " + entry.replace + " on " + source);
        ASSERT_EQ(replace_all(line, entry), plain_replace_all(plain, entry));
        ASSERT_EQ(line, plain);
        const auto from = static_cast<std::ptrdiff_t>(generate.below(source.size() + 3));
        ASSERT_EQ(pos_from(entry.find, source, from), plain_pos_from(entry.find, source, from)) << "from " << from;
    }
}

}  // namespace
}  // namespace zanver
