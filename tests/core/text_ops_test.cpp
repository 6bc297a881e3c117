// The 1-based text operations of the test references and their edge rules, and the
// text helpers the product shares.
#include "core/text_ops.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "tests/support/text_oracles.h"

namespace zanver {
namespace {

TEST(TextOps, PositionOf) {
    struct Case {
        const char* what;
        const char* line;
        std::ptrdiff_t position;
    };
    const Case cases[] = {
        {"b", "abc", 2}, {"abc", "abc", 1},  {"bc", "abcbc", 2}, {"c", "abc", 3}, {"", "abc", 0},   {"a", "", 0},
        {"", "", 0},     {"abcd", "abc", 0}, {"x", "abc", 0},    {"A", "abc", 0}, {"ca", "abc", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " in " + c.line);
        EXPECT_EQ(text::position_of(c.what, c.line), c.position);
    }
}

TEST(TextOps, Copy) {
    struct Case {
        const char* line;
        std::ptrdiff_t from;
        std::ptrdiff_t count;
        const char* result;
    };
    const Case cases[] = {
        {"abcdef", 2, 3, "bcd"},
        {"abcdef", 1, 6, "abcdef"},
        {"abcdef", 0, 3, "abc"},  // position 0 counts as 1, the count is not shortened
        {"abcdef", -5, 2, "ab"},
        {"abcdef", 6, 5, "f"},  // runs past the end: stops there
        {"abcdef", 1, 1000, "abcdef"},
        {"abcdef", 7, 1, ""},  // past the end
        {"abcdef", 100, 1, ""},
        {"abcdef", 3, 0, ""},
        {"abcdef", 3, -1, ""},
        {"", 1, 1, ""},
        {"", 0, 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " from " + std::to_string(c.from) + " count " + std::to_string(c.count));
        EXPECT_EQ(text::copy(c.line, c.from, c.count), c.result);
    }
}

TEST(TextOps, Erase) {
    struct Case {
        const char* line;
        std::ptrdiff_t at;
        std::ptrdiff_t count;
        const char* result;
    };
    const Case cases[] = {
        {"abcdef", 2, 2, "adef"},   {"abcdef", 1, 1, "bcdef"},   {"abcdef", 6, 1, "abcde"},
        {"abcdef", 4, 100, "abc"},  // at most the rest of the line goes
        {"abcdef", 0, 2, "abcdef"}, {"abcdef", -1, 2, "abcdef"}, {"abcdef", 7, 1, "abcdef"},
        {"abcdef", 2, 0, "abcdef"}, {"abcdef", 2, -3, "abcdef"}, {"", 1, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " at " + std::to_string(c.at) + " count " + std::to_string(c.count));
        std::string line = c.line;
        text::erase(line, c.at, c.count);
        EXPECT_EQ(line, c.result);
    }
}

TEST(TextOps, Insert) {
    struct Case {
        const char* line;
        const char* what;
        std::ptrdiff_t at;
        const char* result;
    };
    const Case cases[] = {
        {"abc", "X", 2, "aXbc"}, {"abc", "X", 1, "Xabc"},  {"abc", "X", 3, "abXc"},   {"abc", "X", 4, "abcX"},
        {"abc", "X", 0, "Xabc"}, {"abc", "X", -3, "Xabc"}, {"abc", "X", 100, "abcX"}, {"abc", "", 2, "abc"},
        {"", "XY", 5, "XY"},     {"", "XY", 0, "XY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " into " + c.line + " at " + std::to_string(c.at));
        std::string line = c.line;
        text::insert(line, c.what, c.at);
        EXPECT_EQ(line, c.result);
    }
}

TEST(TextOps, BeginsWithContains) {
    EXPECT_TRUE(text::begins_with("function f;", "function"));
    EXPECT_FALSE(text::begins_with(" function f;", "function"));
    EXPECT_FALSE(text::begins_with("func", "function"));
    EXPECT_TRUE(text::begins_with("x", ""));

    EXPECT_TRUE(text::contains("gift", "if"));
    EXPECT_FALSE(text::contains("IF x", "if"));
    EXPECT_FALSE(text::contains("", "if"));
}

TEST(TextOps, LowerCaseTouchesOnlyLatinCapitals) {
    struct Case {
        std::string text;
        std::string lower;
    };
    const Case cases[] = {
        {"/IPP", "/ipp"},
        {"+RuBy", "+ruby"},
        {"C:\\Scripts\\A.IPP", "c:\\scripts\\a.ipp"},
        {"@[`{AZaz09", "@[`{azaz09"},              // the bytes around A-Z and a-z stay
        {"\xC0\xC1\xDF\xE0", "\xC0\xC1\xDF\xE0"},  // Windows-1251 capitals stay
        {"\xD0\x9A\xD0\xBE", "\xD0\x9A\xD0\xBE"},  // UTF-8 Cyrillic stays
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text::lower_case(c.text), c.lower);
    }
}

// The vector steps find the first CR or LF where the byte loop does: in texts of every
// length up to a few steps, at every start, with the breaks anywhere or nowhere, and with
// the bytes that differ from CR and LF by one bit around them.
TEST(TextOps, FindLineBreakFindsWhatTheByteLoopFinds) {
    std::mt19937 random(11);
    const char bytes[] = {'a', '\r', '\n', '\x0c', '\x0b', '\x8d', '\x8a', '\x0e', ' '};
    for (int round = 0; round < 4000; ++round) {
        std::string text(random() % 70, 'x');
        const int breaks = static_cast<int>(random() % 3);
        for (char& c : text) {
            c = bytes[random() % std::size(bytes)];
            if (breaks == 0 && (c == '\r' || c == '\n')) c = 'y';
            if (breaks == 1 && (c == '\r' || c == '\n') && random() % 8 != 0) c = 'z';
        }
        const std::size_t start = text.empty() ? 0 : random() % (text.size() + 1);
        const char* const begin = text.data() + start;
        const char* const end = text.data() + text.size();
        ASSERT_EQ(text::find_line_break(begin, end), text::find_line_break_plain(begin, end))
            << testing::PrintToString(text) << " from " << start;
    }
}

}  // namespace
}  // namespace zanver
