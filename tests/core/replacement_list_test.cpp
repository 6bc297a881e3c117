// apply_spisok: every entry in row order, each on the line the entries before it left.
// ReplacementList::apply only tries the entries whose find text occurs in the line, so it
// is checked here against the plain form written step by step from the list rules, with
// the find texts' transition table and without it.
#include "core/replacement_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/core/plain_substitution.h"
#include "tests/support/run_support.h"

namespace zanver {
namespace {

using test::plain_apply_spisok;
using test::plain_replace_all;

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
        const ReplacementList list(c.entries);
        std::string line = c.line;
        ReplacementList::Scratch scratch(list);
        apply_spisok(line, list, scratch);
        EXPECT_EQ(line, c.result);
        std::string plain = c.line;
        plain_apply_spisok(plain, c.entries);
        EXPECT_EQ(plain, c.result) << "the plain form disagrees with the example";
    }
}

// ---- Random lists and lines over a small alphabet. ----

class Generator {
public:
    Generator(unsigned seed, std::string alphabet) : random_(seed), alphabet_(std::move(alphabet)) {}

    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
    bool one_in(std::size_t n) { return below(n) == 0; }

    std::string text(std::size_t min_length, std::size_t max_length) {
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
            if (entry.find.size() > 200)
                entry.replace = one_in(2) ? long_text(240, 300) : text(0, 3);
            else
                entry.replace =
                    text(0, long_texts ? entry.find.size() : std::min<std::size_t>(entry.find.size() + 1, 4));
        }
        return entries;
    }

    std::string line(bool long_texts) {
        if (long_texts && !one_in(4)) return long_text(240, 600) + text(0, 10);
        return text(0, 20);
    }

private:
    std::mt19937 random_;
    std::string alphabet_;
};

struct Coverage {
    std::size_t lines = 0;
    std::size_t changed = 0;
    std::size_t created = 0;    // an entry matched a text the source line did not hold
    std::size_t destroyed = 0;  // an entry found nothing although the source line held its text
    std::size_t long_matches = 0;
};

void check_random_lists(unsigned seed, const std::string& alphabet, bool long_texts, std::size_t table_cells,
                        Coverage& coverage) {
    SCOPED_TRACE("seed " + std::to_string(seed) + (long_texts ? ", long texts" : ", short texts"));
    Generator generate(seed, alphabet);
    ReplacementList list;  // reused, so every assign must rebuild it completely
    for (int round = 0; round < (long_texts ? 80 : 300); ++round) {
        const std::vector<Entry> entries = generate.list(long_texts);
        list.assign(entries, table_cells);
        ASSERT_EQ(list.scans_by_table(), table_cells != 0);
        // One run's scratch, reused from line to line as a run reuses it.
        ReplacementList::Scratch scratch(list);
        for (int n = 0; n < 30; ++n) {
            const std::string source = generate.line(long_texts);
            std::string expected = source;
            std::size_t replaced = 0;
            for (const Entry& entry : entries) {
                const std::string find = entry.find.substr(0, 255);
                const bool held = !find.empty() && source.find(find) != std::string::npos;
                const std::size_t count = plain_replace_all(expected, entry);
                replaced += count;
                if (count > 0 && !held) ++coverage.created;
                if (count == 0 && held) ++coverage.destroyed;
                if (count > 0 && find.size() == 255) ++coverage.long_matches;
            }
            std::string line = source;
            // Whether it replaced anything, which a caller relies on to keep what it knows
            // of a line that stayed as it was.
            ASSERT_EQ(list.apply(line, scratch), replaced > 0) << testing::PrintToString(source);
            // The search passing over places one at a time finds the same.
            std::string plain = source;
            list.apply(plain, scratch, false);
            ASSERT_EQ(plain, expected) << "without vectors, line " << testing::PrintToString(source);
            ++coverage.lines;
            if (expected != source) ++coverage.changed;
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

// Both scans for find texts: through the transition table, and (as for lists too large
// for one) along the automaton's edges and fail links.
TEST(ApplySpisok, MatchesThePlainFormOnRandomListsAndLines) {
    for (const std::size_t table_cells : {PatternSet::default_table_cells, std::size_t{0}}) {
        SCOPED_TRACE(table_cells == 0 ? "without the transition table" : "with the transition table");
        Coverage coverage;
        const std::string alphabets[] = {"ab", "abc", std::string("a\0\xE0", 3)};
        for (unsigned seed = 1; seed <= 6; ++seed) {
            check_random_lists(seed, alphabets[seed % 3], false, table_cells, coverage);
            check_random_lists(seed + 100, alphabets[seed % 3], true, table_cells, coverage);
            if (HasFatalFailure()) return;
        }
        // The random lists really exercised what they are there for.
        EXPECT_GT(coverage.lines, 60000u);
        EXPECT_GT(coverage.changed, coverage.lines / 3);
        EXPECT_GT(coverage.created, 1000u);
        EXPECT_GT(coverage.destroyed, 1000u);
        EXPECT_GT(coverage.long_matches, 100u);
    }
}

TEST(ApplySpisok, OneEntryListsMatchThePlainForm) {
    Generator generate(7, "ab");
    ReplacementList list;
    for (int n = 0; n < 20000; ++n) {
        const Entry entry{generate.text(0, 3), generate.text(0, 4)};
        const std::string source = generate.text(0, 16);
        list.assign({entry});
        std::string line = source;
        std::string plain = source;
        SCOPED_TRACE(entry.find + " -> " + entry.replace + " on " + source);
        ReplacementList::Scratch scratch(list);
        list.apply(line, scratch);
        plain_replace_all(plain, entry);
        ASSERT_EQ(line, plain);
    }
}

// What a changed line may have gained: each byte of the replacement texts once, in the
// order they first occur, as far as the texts take part (255 characters).
TEST(ReplacementList, ReplacementBytesAreTheBytesOfTheReplacementTexts) {
    EXPECT_EQ(ReplacementList().replacement_bytes(), "");
    EXPECT_EQ(ReplacementList({{"a", "x?y"}, {"b", "yz\t"}, {"c", ""}, {"", "q"}}).replacement_bytes(), "x?yz\tq");
    EXPECT_EQ(ReplacementList({{"a", std::string(255, 'r') + "?"}}).replacement_bytes(), "r");
}

// The search for find texts passes over places that cannot begin one sixteen at a time,
// by the first three bytes of the texts; it must miss none. Sets of many texts over a dozen
// bytes (zero and high bytes among them, texts shorter than three bytes too), in texts
// long and short, so that every place of a step and of the padded rest is where one begins.
TEST(PatternSet, FindsTheSameTextsWithAndWithoutVectorsAsAPlainSearch) {
    const std::string alphabet("abcdeXYZ\0\xE0\xFF(", 12);
    std::mt19937 random(11);
    const auto text = [&](std::size_t shortest, std::size_t longest) {
        std::string made(shortest + random() % (longest - shortest + 1), 'a');
        for (char& c : made) c = alphabet[random() % alphabet.size()];
        return made;
    };
    std::size_t found_texts = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> owned;
        const std::size_t count = 1 + random() % 60;
        const std::size_t shortest = random() % 3 == 0 ? 1 : 3;
        for (std::size_t i = 0; i < count; ++i) owned.push_back(text(shortest, 6));
        const std::vector<std::string_view> patterns(owned.begin(), owned.end());
        const PatternSet set(patterns);
        PatternSet::Scratch scratch(set);
        for (int n = 0; n < 40; ++n) {
            const std::string line = text(0, 80);
            std::vector<std::size_t> expected;
            for (std::size_t i = 0; i < patterns.size(); ++i)
                if (line.find(patterns[i]) != std::string::npos) expected.push_back(i);
            found_texts += expected.size();
            for (const bool vectors : {true, false}) {
                std::vector<std::size_t> found;
                set.find_in(
                    line, scratch, [&](std::size_t i) { found.push_back(i); }, vectors);
                std::sort(found.begin(), found.end());
                ASSERT_EQ(found, expected) << (vectors ? "with" : "without") << " vectors, round " << round << ", line "
                                           << testing::PrintToString(line);
            }
        }
    }
    EXPECT_GT(found_texts, 20000u);
}

}  // namespace
}  // namespace zanver
