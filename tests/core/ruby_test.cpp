// The Ruby pass: "op_" prefixes, and whole sources through the run frame.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/ruby_pass.h"
#include "tests/core/source_case.h"
#include "tests/support/run_support.h"

namespace zanver {
namespace {

using test::Lines;
using test::SourceCase;

// Every way the prefixes can be taken out that this build has: the one the pass uses and
// each scan behind it.
struct PrefixScan {
    // Used only in SCOPED_TRACE, to tell which scan failed.
    const char* name;
    // Rewrites the line in place and returns the character classes it reports; the random test
    // below checks the "?" and TAB bits.
    ClassBits (*remove)(std::string&);
};
// The SSE2 entry exists only when the compiler defines __SSE2__, so each scan this build has runs
// on the same cases.
const PrefixScan prefix_scans[] = {
    {"used", ruby::remove_op_prefixes},
    {"plain", ruby::remove_op_prefixes_plain},
#ifdef __SSE2__
    {"sse2", ruby::remove_op_prefixes_sse2},
#endif
};

// A prefix goes only at the start of the line or after a space, TAB or "(". In "op_op_x" the first
// removal leaves another "op_" at the front, so that one goes too. In "aop_op_b" the first "op_"
// follows "a" and the second follows "_", so both stay.
TEST(RubyRewrite, OpPrefixes) {
    struct Case {
        std::string line;
        std::string result;
    };
    const Case cases[] = {
        {"op_display_msg(op_message_str(1, 2));", "display_msg(message_str(1, 2));"},
        {"  op_x(op_y)", "  x(y)"},
        {"op_op_x", "x"},
        {"(op_op_a)", "(a)"},
        {"op_(op_x", "(x"},
        {"\top_x", "\tx"},
        {"op_", ""},
        {"x op_", "x "},
        {" op_op_", " "},
        {"x,op_y op_z", "x,op_y z"},
        // Glued to anything else, the prefix stays.
        {"stop_x", "stop_x"},
        {"a,op_b", "a,op_b"},
        {"_op_x", "_op_x"},
        {"1op_x", "1op_x"},
        {"!op_x", "!op_x"},
        {"\xC0op_x", "\xC0op_x"},
        {"aop_op_b", "aop_op_b"},
        {"OP_x", "OP_x"},
        {"op", "op"},
        {"", ""},
    };
    for (const auto& scan : prefix_scans) {
        SCOPED_TRACE(scan.name);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::PrintToString(c.line));
            std::string line = c.line;
            scan.remove(line);
            EXPECT_EQ(line, c.result);
        }
    }
}

// Lines where more prefixes go than a scan notes on its way, and around that number.
TEST(RubyRewrite, LinesWherePrefixesGoByTheDozen) {
    // The counts sit on both sides of 16 and 32. Odd pieces " op_op_y" remove two prefixes each,
    // so for n = 2 the line "(op_x op_op_y" becomes "(x y". The trailing "aop_z" checks that a
    // glued prefix still stays after many removals.
    for (const std::size_t n : {15u, 16u, 17u, 31u, 32u, 33u, 100u}) {
        std::string line;
        std::string result;
        for (std::size_t i = 0; i < n; ++i) {
            line += i % 2 == 0 ? "(op_x" : " op_op_y";
            result += i % 2 == 0 ? "(x" : " y";
        }
        line += "aop_z";
        result += "aop_z";
        for (const auto& scan : prefix_scans) {
            SCOPED_TRACE(std::string(scan.name) + ", " + std::to_string(n) + " pieces");
            std::string converted = line;
            scan.remove(converted);
            EXPECT_EQ(converted, result);
        }
    }
}

TEST(RubyPrefixes, RandomLinesOfAnyLengthMatchDeletingOnePrefixAtATimeAndTellTheirMarksAndTabs) {
    // The rule as stated: delete an "op_" at the front or after a space, TAB or "(", then
    // search on from where it stood. Long lines and prefixes at every place show where the
    // line is looked at in pieces.
    const auto deleting_one_at_a_time = [](std::string line) {
        // Searching on from the same index after an erase is enough. The byte before a removed
        // prefix is a space, TAB, "(" or the line start, none of which can begin a new "op_"
        // across the join, while "op_op_" still loses both prefixes.
        for (std::size_t at = 0; (at = line.find("op_", at)) != std::string::npos;) {
            if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t' || line[at - 1] == '(')
                line.erase(at, 3);
            else
                ++at;
        }
        return line;
    };
    // "op_" appears twice so that prefixes are common, and the fragments "o", "p", "_", "op" and
    // "p_" can join into prefixes glued to other text. The 12-character run lets 40 pieces reach a
    // few hundred bytes.
    const std::string pool[] = {"op_", "op_", "o", "p", "_", " ", "\t", "(", "x", "op", "p_", "?", "xxxxxxxxxxxx"};
    for (const auto& scan : prefix_scans) {
        SCOPED_TRACE(scan.name);
        // Reseeded for each scan, so every scan sees the same 4000 lines.
        std::mt19937 random(5);
        for (int round = 0; round < 4000; ++round) {
            std::string line;
            const std::size_t pieces = random() % 40;
            for (std::size_t k = 0; k < pieces; ++k) line += pool[random() % std::size(pool)];
            std::string converted = line;
            const ClassBits holds = scan.remove(converted);
            ASSERT_EQ(converted, deleting_one_at_a_time(line)) << testing::PrintToString(line);
            // What it says of "?" and TAB may be more than the line holds, never less.
            if (line.find_first_of("?\t") != std::string::npos) {
                // A line holding only one of "?" and TAB must still report both bits.
                ASSERT_EQ(holds & (question_class | tab_class), question_class | tab_class)
                    << testing::PrintToString(line);
            }
        }
    }
}

// The declaration, with its semicolon, opens the commented header block when it is not the first
// line. The same text without the semicolon is the landmark after which the list applies.
const std::string declaration = "procedure checkPartyMembersNearDoor;";
const std::string definition = "procedure checkPartyMembersNearDoor";

// In the "fix" case, "op_fix := 1;" after the definition loses its prefix and then gets x to X,
// giving "fiX := 1;". The "// fix" and "*fix" lines are left alone. The definition and the lines
// up to the bare "end" disappear, while the header block keeps "op_x" untouched.
TEST(RubyRun, Sources) {
    const std::vector<Entry> x_list = {{"x", "X"}};
    const SourceCase cases[] = {
        {"empty source", {}, {}},
        {"one line is never examined", {declaration}, {}},
        {"a first-line declaration opens nothing", {declaration, "a", "procedure start;", "b"}, {}},
        {"no declaration: nothing copied", {"p", "procedure start;", "begin", "x", "end"}, {}},
        {"no declaration in debug mode: only the debug lines",
         {"p", "begin", "  begin", "end", "  end", "procedure start;"},
         {"begin", "*/"},
         {},
         true},
        {"the header block comes out commented and unchanged",
         {"# door", declaration, "DOOR = op_x(1)", "\tNEAR = 2", "", "export variable door_uses;", "op_y(x);"},
         {"/*", "DOOR = op_x(1)", "\tNEAR = 2", "*/", "", "export variable door_uses;", "y(x);"},
         x_list},
        {"import closes the header block",
         {"p", declaration, "a", "import variable k;"},
         {"/*", "a", "*/", "", "import variable k;"}},
        {"procedure closes the header block",
         {"p", declaration, "procedure start;", "x"},
         {"/*", "*/", "", "procedure start;", "x"},
         x_list},
        {"an indented closer does not close the header block",
         {"p", declaration, " export x;", "\tprocedure y;", "exports;"},
         {"/*", " export x;", "\tprocedure y;", "*/", "", "exports;"}},
        {"the definition is dropped and the list applies after it",
         {"p", declaration, "procedure start;", "op_fix(1);", "", definition, "  op_x;", "  end", "end;", "\tend",
          "end", "op_fix := 1;", "", "// fix", "*fix", "\tfix\t", definition, "end"},
         {"/*", "*/", "", "procedure start;", "fix(1);", "", "fiX := 1;", "", "// fix", "*fix", "\tfiX\t", definition,
          "end"},
         x_list},
        {"without the definition the list never applies",
         {"p", declaration, "procedure x;", "op_x;", "end"},
         {"/*", "*/", "", "procedure x;", "x;", "end"},
         x_list},
        {"a definition with a semicolon or spaces is not the landmark",
         {"p", declaration, "procedure start;", declaration, definition + " ", "x", "end"},
         {"/*", "*/", "", "procedure start;", declaration, definition + " ", "x", "end"},
         x_list},
        {"debug mode in the code and middle sections",
         {"p", declaration, "procedure a;", "begin", "end", definition, "begin", "end", "procedure b", "begin", "  x;",
          "end"},
         {"/*", "*/", "", "procedure a;", "begin", "/*", "*/", "end", "procedure b", "begin", "/*", "  X;", "*/",
          "end"},
         {{"/*", "C"}, {"x", "X"}},
         true},
        {"TABs stay TABs",
         {"p", declaration, "\ta\t", "procedure s;", "\tb\t"},
         {"/*", "\ta\t", "*/", "", "procedure s;", "\tb\t"}},
    };
    test::expect_outputs(Dialect::ruby, cases);
}

// Neither an empty source nor a single line gets past the header; unlike ipp, no closing empty
// line follows it.
TEST(RubyRun, EmptySourceGivesTheHeaderTemplateOnly) {
    EXPECT_EQ(test::convert_source(Dialect::ruby, ""), test::header_bytes());
    EXPECT_EQ(test::convert_source(Dialect::ruby, "only line"), test::header_bytes());
}

}  // namespace
}  // namespace zanver
