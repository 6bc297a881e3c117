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

    // The bytes the step looks for: "?" and TAB for the output, then "x" (of "Ex"), "J",
    // "V" (of "VAR"), "f" (of "if"), the apostrophe and "=".
    static constexpr std::string_view class_bytes = "?\txJVf'=";
    static constexpr ByteClasses classes{class_bytes};

    StepResult step(Line& line, const StepContext& context);
};

// The single rewrites of the pass, each on a whole line.
namespace ipp {
void mark_unconvertible(std::string& line);
void rewrite_variable_writes(std::string& line);
void convert_quotes(std::string& line);
void double_comparison_signs(std::string& line);
}  // namespace ipp

}  // namespace zanver
