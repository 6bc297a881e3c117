#pragma once
// The Ruby dialect pass: comments out the block after the declaration of
// checkPartyMembersNearDoor, drops its definition, strips the "op_" prefixes of built-in
// calls and applies the Ruby replacement list to the code after that definition.
#include <string>

#include "core/line_step.h"

namespace zanver {

enum class RubySection { before, header, middle, skipping, code };

class RubyPass : public PassState<RubySection> {
public:
    using Section = RubySection;
    using PassState::PassState;

    // Where the pass is for most of a script: in the code, writing and substituting.
    static constexpr Position settled{Section::code, true, true};

    // The Ruby output keeps its TABs.
    static constexpr bool expands_tabs = false;

    // The bytes the run output looks for; the step itself looks at every line.
    static constexpr ByteClasses output_classes{"?\t"};

    // What a line may hold before its step: anything, as the step finds out what it holds
    // on its way over it; what other text holds, as the output counts it.
    ClassBits holds_of(std::string_view) const noexcept { return all_classes; }
    ClassBits classes_in(std::string_view text) const noexcept {
        return scans_.prefilter ? output_classes.of(text) : all_classes;
    }

    StepResult step(Line& line, const StepContext& context);
};

namespace ruby {
// Deletes every "op_" at the start of the line or after a space, TAB or '('.
// Returns what of "?" and TAB the line may hold (question_class, tab_class), which the
// search sees on its way over the line.
ClassBits remove_op_prefixes(std::string& line);
// The same, one byte at a time; remove_op_prefixes is this where vector instructions do
// not pay or are missing.
ClassBits remove_op_prefixes_plain(std::string& line);
#ifdef __SSE2__
// The same, sixteen places at a time.
ClassBits remove_op_prefixes_sse2(std::string& line);
#endif
// The same on a line that views its bytes, copied only when a prefix goes.
ClassBits remove_op_prefixes(Line& line);
ClassBits remove_op_prefixes_plain(Line& line);
}  // namespace ruby

}  // namespace zanver
