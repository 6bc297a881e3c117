/*
 * Rewrites an ipp script one line per call, as a state machine over its sections. The Var block
 * goes out inside a comment, and a heading follows at the first function line. From there, each
 * line is marked, rewritten and requoted, and, unless it starts with '/' or '*', run through the
 * replacement list. emit_ decides whether the line itself is appended and substitute_ whether the
 * list applies; both turn on when the variables end.
 */
#include "engine/ipp_pass.h"

#include <array>
#include <string_view>

#include "engine/text_ops.h"

namespace zanver {

using text::begins_with;
using text::contains;

namespace ipp {

void mark_unconvertible(std::string& line) {
    if (contains(line, "SetExportedVar") || contains(line, "GetExportedvariable")) line.insert(0, "*???*");
    if (contains(line, "JHdr")) line.insert(0, "*??? call*");
}

void rewrite_variable_writes(std::string& line) {
    struct Rule {
        std::string_view keyword;
        std::string_view call;
    };
    static constexpr std::array<Rule, 4> rules{{
        {"GVAR", "set_global_var("},
        {"MVAR", "set_map_var("},
        {"LVAR", "set_local_var("},
        {"SVAR", "set_local_var("},
    }};
    for (const Rule& rule : rules) {
        // Lines holding "if" or "DebugPrint" are left as they are.
        if (!contains(line, rule.keyword) || contains(line, "if") || contains(line, "DebugPrint")) continue;
        // KEY[index]:=value;  ->  call(index,value);
        const auto equals = text::position_of("=", line);
        text::insert(line, ",", equals > 0 ? equals + 1 : 1);
        text::erase(line, text::position_of("]:=", line), 3);
        const std::string prefix = text::copy(line, 1, text::position_of(rule.keyword, line) - 1);
        const auto bracket = text::position_of("[", line);
        const std::string rest =
            bracket > 0 ? text::copy(line, bracket + 1, static_cast<std::ptrdiff_t>(line.size())) : line;
        line = prefix;
        line += rule.call;
        line += rest;
        text::insert(line, ")", static_cast<std::ptrdiff_t>(line.size()));
    }
}

void convert_quotes(std::string& line) {
    // Every position but the last; the one before the first counts as byte value 0.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        if (line[i] != '\'') continue;
        const auto before = i == 0 ? 0u : static_cast<unsigned char>(line[i - 1]);
        const auto after = static_cast<unsigned char>(line[i + 1]);
        // A quote at the start, or next to a byte below 65 such as a space, digit or bracket,
        // becomes a double quote. One between letters stays; bytes of 128 and up count as letters.
        if (before < 65 || after < 65) line[i] = '"';
    }
}

void double_comparison_signs(std::string& line) {
    if (!contains(line, "if")) return;
    std::string result;
    result.reserve(line.size() + 8);
    for (std::size_t i = 0; i < line.size(); ++i) {
        result.push_back(line[i]);
        // Each '=' not right after '>' or '<' is doubled: "a=1" becomes "a==1", while "a<=1"
        // stays.
        if (line[i] == '=' && (i == 0 || (line[i - 1] != '>' && line[i - 1] != '<'))) result.push_back('=');
    }
    line = std::move(result);
}

}  // namespace ipp

StepResult IppPass::step(std::string& line, const StepContext& context) {
    if (line.empty()) return emit_ ? StepResult::append_line : StepResult::drop_line;

    if (section_ == Section::prologue && line == "Var") {
        context.output.append("/*");
        section_ = Section::variables;
        return StepResult::drop_line;
    }
    if (section_ == Section::variables) {
        if (!begins_with(line, "function")) {
            std::string commented = "variable";
            commented += line;
            context.output.append(commented);
            return StepResult::drop_line;
        }
        context.output.append("*/");
        context.output.append("");
        context.output.append("// export variable");
        context.output.append("");
        section_ = Section::declarations;
        // Until here emit_ is false, so no line of the prologue is appended.
        emit_ = substitute_ = true;
    }
    // A routine line followed by its body (or its own Var block) starts the definitions;
    // one followed by anything else is a forward declaration.
    if (section_ == Section::declarations && begins_with(line, "function") &&
        (begins_with(context.next_line, "begin") || begins_with(context.next_line, "Var")))
        section_ = Section::bodies;
    // The line cannot be empty here, since the check at the top returned for that.
    if (section_ == Section::bodies && begins_with(line, "function")) line.pop_back();

    // The run stops after one empty output line; neither the begin nor the end. line is written.
    if (line == "begin" && context.next_line == "end.") {
        context.output.append("");
        return StepResult::stop_run;
    }
    ipp::mark_unconvertible(line);
    ipp::rewrite_variable_writes(line);
    ipp::convert_quotes(line);
    ipp::double_comparison_signs(line);
    // In debug runs, a bare begin is written and then turned into an opening comment, and end;
    // gets a closing one before it.
    if (context.debug) {
        if (line == "begin") {
            context.output.append("begin");
            line = "/*";
        }
        if (line == "end;") context.output.append("*/");
    }
    // Lines starting with '/' or '*' (the marks included) skip substitution.
    if (substitute_ && (line.empty() || (line.front() != '/' && line.front() != '*'))) apply_spisok(line, context.list);
    return emit_ ? StepResult::append_line : StepResult::drop_line;
}

}  // namespace zanver
