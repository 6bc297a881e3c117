#pragma once
// The ipp dialect pass: comments out the Var block, keeps the routines, rewrites game
// variable writes, quotes and comparison signs, marks what it cannot convert and applies
// the ipp replacement list.
#include <string>
#include <string_view>

#include "core/line_step.h"

namespace zanver {

enum class IppSection { prologue, variables, declarations, bodies };

class IppPass : public PassState<IppSection> {
public:
    using Section = IppSection;
    using PassState::PassState;

    // Where the pass is for most of a script: in the routines' bodies, writing and
    // substituting.
    static constexpr Position settled{Section::bodies, true, true};

    // The ipp output's TABs become two spaces each.
    static constexpr bool expands_tabs = true;

    // The bytes the prefilter looks for: "?" and TAB for the output, then the bytes the
    // rules need, as ipp_pass.cpp declares them beside each rule: "x" and "J" (the marks),
    // "V" (the variable writes), "f" and "=" (the comparison signs), the apostrophe.
    static constexpr std::string_view class_bytes = "?\txJVf'=";
    static constexpr ByteClasses classes{class_bytes};

    // What a line may hold as its step begins: its classes with the prefilter, anything
    // without it.
    ClassBits holds_of(std::string_view line) const noexcept {
        if (!scans_.prefilter) return all_classes;
        return scans_.vectors ? classes.of(line) : classes.of_without_vectors(line);
    }

    // What other text holds, as the prefilter counts it.
    ClassBits classes_in(std::string_view text) const noexcept { return holds_of(text); }

    StepResult step(Line& line, const StepContext& context);

    // One rule of the pass and what the prefilter knows of it (ipp_pass.cpp).
    struct Rule;

private:
    // The Var block, the routines and the end of the program: true, with the step's result
    // in `ended`, when the line ends there; false when the rules and the list are to see it.
    bool step_sections(Line& line, const StepContext& context, StepResult& ended);
    // The rule on the line, where the prefilter lets it try.
    void apply(const Rule& rule, Line& line);
};

// The single rewrites of the pass, each on a whole line: whether it changed the line.
namespace ipp {
bool mark_unconvertible(std::string& line);
bool rewrite_variable_writes(std::string& line);
bool convert_quotes(std::string& line);
bool double_comparison_signs(std::string& line);
}  // namespace ipp

}  // namespace zanver
