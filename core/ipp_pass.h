#pragma once
// The ipp dialect pass: comments out the Var block, keeps the routines, rewrites game
// variable writes, quotes and comparison signs, marks what it cannot convert and applies
// the ipp replacement list.
#include <string>
#include <string_view>

#include "core/line_step.h"

namespace zanver {

class IppPass {
public:
    enum class Section { prologue, variables, declarations, bodies };

    void reset() { *this = IppPass(); }
    // The bytes the step looks for: "?" and TAB for the output, then "x" (of "Ex"), "J",
    // "V" (of "VAR"), "f" (of "if"), the apostrophe and "=".
    static constexpr std::string_view class_bytes = "?\txJVf'=";
    static constexpr ByteClasses classes{class_bytes};

    StepResult step(std::string& line, const StepContext& context);

    Section section() const noexcept { return section_; }
    bool emitting() const noexcept { return emit_; }
    bool substituting() const noexcept { return substitute_; }

private:
    Section section_ = Section::prologue;
    bool emit_ = false;
    bool substitute_ = false;
};

// The single rewrites of the pass, each on a whole line.
namespace ipp {
void mark_unconvertible(std::string& line);
void rewrite_variable_writes(std::string& line);
void convert_quotes(std::string& line);
void double_comparison_signs(std::string& line);
}  // namespace ipp

}  // namespace zanver
