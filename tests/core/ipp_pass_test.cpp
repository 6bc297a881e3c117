// The single-line rewrites of the ipp pass, alone and in the order the pass runs them.
#include "core/ipp_pass.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/line_sink.h"
#include "core/run_output.h"
#include "core/text_ops.h"
#include "tests/support/run_support.h"
#include "tests/support/text_oracles.h"

namespace zanver {
namespace {

struct Rewrite {
    std::string line;
    std::string result;
};

// Each rewrite also tells whether it changed the line.
void check_rewrites(bool (*rewrite)(std::string&), const std::vector<Rewrite>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        std::string line = c.line;
        EXPECT_EQ(rewrite(line), c.result != c.line);
        EXPECT_EQ(line, c.result);
    }
}

TEST(IppRewrite, UnconvertibleConstructsAreMarked) {
    check_rewrites(ipp::mark_unconvertible, {
                                                {"x := SetExportedVar(a);", "*???*x := SetExportedVar(a);"},
                                                {"GetExportedvariable(a)", "*???*GetExportedvariable(a)"},
                                                {"GetExportedVariable(a)", "GetExportedVariable(a)"},
                                                {"setexportedvar(a)", "setexportedvar(a)"},
                                                {"JHdr(1);", "*??? call*JHdr(1);"},
                                                {"SetExportedVar JHdr", "*??? call**???*SetExportedVar JHdr"},
                                                {"plain", "plain"},
                                            });
}

TEST(IppRewrite, GameVariableWrites) {
    check_rewrites(ipp::rewrite_variable_writes,
                   {
                       {"  GVAR[GVAR_DOOR]:=5;", "  set_global_var(GVAR_DOOR,5);"},
                       {"MVAR[MVAR_X]:=1;", "set_map_var(MVAR_X,1);"},
                       {"\tLVAR[3]:=x;", "\tset_local_var(3,x);"},
                       {"SVAR[x]:=1;", "set_local_var(x,1);"},
                       // Each rule once, on what the rules before it left.
                       {"LVAR[0]:=LVAR[0]+1;", "set_local_var(0,LVAR[0]+1);"},
                       {"GVAR[a]:=MVAR[b];", ",set_global_var(a,set_map_var(b]));"},
                       // The keyword anywhere in the line.
                       {"MYGVAR[1]:=2;", "MYset_global_var(1,2);"},
                       {"x:=GVAR[1];", "x:=,set_global_var(1]);"},
                       // Spaces around the sign: "]:=" is not found and the bracket stays.
                       {"  GVAR[x] := 5;", "  set_global_var(x] :=, 5);"},
                       // No "=": the comma goes in front; no "[": the whole line is the rest.
                       {"GVAR[x];", ",set_global_var(x]);"},
                       {"GVAR:=1;", "set_global_var(GVAR:=,1);"},
                       // "if" anywhere, or DebugPrint, keeps the line as it is.
                       {"if GVAR[x]:=1 then", "if GVAR[x]:=1 then"},
                       {"GVAR[gift]:=1;", "GVAR[gift]:=1;"},
                       {"DebugPrint(GVAR[x]);", "DebugPrint(GVAR[x]);"},
                       {"gvar[x]:=1;", "gvar[x]:=1;"},
                   });
}

// The game variable rule written out literally in the text operations, step by step: the
// reference the pass's own in-place rewrite must agree with.
void literal_variable_writes(std::string& line) {
    const std::pair<std::string, std::string> rules[] = {
        {"GVAR", "set_global_var("}, {"MVAR", "set_map_var("}, {"LVAR", "set_local_var("}, {"SVAR", "set_local_var("}};
    for (const auto& [keyword, call] : rules) {
        if (!text::contains(line, keyword) || text::contains(line, "if") || text::contains(line, "DebugPrint"))
            continue;
        const auto equals = text::position_of("=", line);
        text::insert(line, ",", equals > 0 ? equals + 1 : 1);
        text::erase(line, text::position_of("]:=", line), 3);
        const std::string prefix = text::copy(line, 1, text::position_of(keyword, line) - 1);
        const auto bracket = text::position_of("[", line);
        const std::string rest =
            bracket > 0 ? text::copy(line, bracket + 1, static_cast<std::ptrdiff_t>(line.size())) : line;
        line = prefix;
        line += call;
        line += rest;
        text::insert(line, ")", static_cast<std::ptrdiff_t>(line.size()));
    }
}

// Lines put together from the pieces the rule looks at, in every order: the rewrite gives
// what the literal steps give.
TEST(IppRewrite, GameVariableWritesAgreeWithTheLiteralSteps) {
    const std::vector<std::string> pieces = {"GVAR", "MVAR", "LVAR", "SVAR", "[",  "]",          ":=", "]:=", "=",
                                             "i",    "f",    "if",   "GV",   "AR", "DebugPrint", "x",  " ",   ";"};
    std::mt19937 random(9);
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        for (std::size_t n = random() % 8; n > 0; --n) line += pieces[random() % pieces.size()];
        std::string expected = line;
        literal_variable_writes(expected);
        std::string rewritten = line;
        ipp::rewrite_variable_writes(rewritten);
        ASSERT_EQ(rewritten, expected) << line;
    }
}

TEST(IppRewrite, StringQuotes) {
    check_rewrites(ipp::convert_quotes, {
                                            {"display_msg('Hi');", "display_msg(\"Hi\");"},
                                            {"don't", "don't"},
                                            {"'abc", "\"abc"},  // the first character always changes
                                            {"ab'", "ab'"},     // the last character never does
                                            {"'", "'"},
                                            {"''", "\"'"},
                                            {"a''b", "a\"\"b"},
                                            {"it's 'ok'", "it's \"ok'"},
                                            {"A'A", "A'A"},   // 'A' is 65: not below
                                            {"@'A", "@\"A"},  // '@' is 64
                                            {"A'@", "A\"@"},
                                            {"Z'z", "Z'z"},
                                            {"\xC0'\xC1", "\xC0'\xC1"},  // bytes of 128 and above count as letters
                                            {"x'\x80", "x'\x80"},
                                            {"\xC0' ", "\xC0\" "},
                                            {"", ""},
                                        });
}

TEST(IppRewrite, ComparisonSigns) {
    check_rewrites(ipp::double_comparison_signs, {
                                                     {"if x = 1 then y := 2;", "if x == 1 then y :== 2;"},
                                                     {"if x >= 1 then", "if x >= 1 then"},
                                                     {"if x <= 1 then", "if x <= 1 then"},
                                                     {"if x <> 1 then", "if x <> 1 then"},
                                                     {"if x == 1 then", "if x ==== 1 then"},
                                                     {"if x != 1 then", "if x !== 1 then"},
                                                     {"=if", "==if"},  // an "=" in the first position is doubled
                                                     {"if a>=b=c", "if a>=b==c"},
                                                     {"if =>", "if ==>"},
                                                     {"if x=>=1", "if x==>=1"},
                                                     {"gift = 1", "gift == 1"},  // "if" inside a word counts
                                                     {"x = 1", "x = 1"},
                                                     {"IF x = 1", "IF x = 1"},
                                                     // More signs than the fast path keeps places for.
                                                     {"if a=b=c=d=e=f=g=h=i=j=k=l=m=n=o=p=q=>=<=x",
                                                      "if a==b==c==d==e==f==g==h==i==j==k==l==m==n==o==p==q==>=<=x"},
                                                 });
}

// Runs one line through the pass once the routines have begun, the way the run frame
// calls it; `extra` receives what the step appended on its own.
std::string step_in_routines(const std::string& text, const ReplacementList& list, bool debug,
                             std::vector<std::string>& extra) {
    IppPass pass;
    std::vector<std::string> added;
    const auto add = [&added](std::string_view line) { added.emplace_back(line); };
    const StepLines appended(add);
    ReplacementList::Scratch scratch(list);
    const auto step = [&](std::string_view line, std::string_view next, bool debug_on) {
        Line current;
        current.view(line);
        current.holds = IppPass::classes.of(line);
        const StepResult result = pass.step(current, {next, debug_on, appended, list, scratch});
        return std::pair{result, std::string(current.text())};
    };
    step("Var", "x", false);
    step("function f;", "x", false);
    EXPECT_TRUE(pass.emitting());
    EXPECT_TRUE(pass.substituting());
    EXPECT_EQ(pass.section(), IppPass::Section::declarations);
    added.clear();
    const auto [result, line] = step(text, "", debug);
    EXPECT_EQ(result, StepResult::append_line);
    extra = added;
    return line;
}

TEST(IppStep, RewritesRunInOrderAndTheListSkipsMarkedAndCommentLines) {
    struct Case {
        std::string line;
        std::vector<Entry> list;
        bool debug;
        std::string result;
        std::vector<std::string> extra;
    };
    const Case cases[] = {
        {"  GVAR[x]:='a';", {}, false, "  set_global_var(x,\"a\");", {}},
        {"if GVAR[x]:=1 then", {}, false, "if GVAR[x]:==1 then", {}},
        {"if x = 1 then y := 2;", {{":==", ":="}}, false, "if x == 1 then y := 2;", {}},
        {"DebugPrint('GVAR set');", {{"DebugPrint", "debug_msg"}}, false, "debug_msg(\"GVAR set\");", {}},
        {"x := 1;", {{"x", "Y"}}, false, "Y := 1;", {}},
        {"JHdr(1);", {{"JHdr", "X"}}, false, "*??? call*JHdr(1);", {}},
        {"SetExportedVar(x);", {{"x", "Y"}}, false, "*???*SetExportedVar(x);", {}},
        {"// x here", {{"x", "Y"}}, false, "// x here", {}},
        {"* x here", {{"x", "Y"}}, false, "* x here", {}},
        {"  // x here", {{"x", "Y"}}, false, "  // Y here", {}},
        // The variable rewrite comes after the mark, so the line no longer begins with '*'.
        {"SetExportedVar('a', GVAR[1]);",
         {{"*???*", "MARK"}},
         false,
         ",MARK"
         "SetExportedVar(\"a\", set_global_var(1]));",
         {}},
        {"begin", {{"/*", "X"}, {"begin", "B"}}, true, "/*", {"begin"}},
        {"begin", {{"begin", "B"}}, false, "B", {}},
        {"  begin", {}, true, "  begin", {}},
        {"end;", {{"end", "END"}}, true, "END;", {"*/"}},
        {"end;", {}, false, "end;", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line) + (c.debug ? " (debug)" : ""));
        const ReplacementList list(c.list);
        std::vector<std::string> extra;
        EXPECT_EQ(step_in_routines(c.line, list, c.debug, extra), c.result);
        EXPECT_EQ(extra, c.extra);
    }
}

}  // namespace
}  // namespace zanver
