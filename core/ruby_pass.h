#pragma once
// The Ruby dialect pass: comments out the block after the declaration of
// checkPartyMembersNearDoor, drops its definition, strips the "op_" prefixes of built-in
// calls and applies the Ruby replacement list to the code after that definition.
#include <string>

#include "core/line_step.h"

namespace zanver {

class RubyPass {
public:
    enum class Section { before, header, middle, skipping, code };

    void reset() { *this = RubyPass(); }
    StepResult step(std::string& line, const StepContext& context);

    Section section() const noexcept { return section_; }
    bool emitting() const noexcept { return emit_; }
    bool substituting() const noexcept { return substitute_; }

private:
    Section section_ = Section::before;
    bool emit_ = false;
    bool substitute_ = false;
};

namespace ruby {
// Deletes every "op_" at the start of the line or after a space, TAB or '('.
// Returns what of "?" and TAB the line may hold (question_class, tab_class), which the
// search sees on its way over the line.
ClassBits remove_op_prefixes(std::string& line);
}  // namespace ruby

}  // namespace zanver
