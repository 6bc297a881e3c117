#pragma once
// What a dialect pass's line step gets and what it tells the run frame.
#include <string>
#include <string_view>

#include "core/byte_classes.h"
#include "core/replacement_list.h"
#include "core/run_output.h"

namespace zanver {

enum class StepResult {
    append_line,  // the frame appends the current line to the output
    drop_line,    // the line ends here: nothing more is appended for it
    stop_run,     // leave the loop over the source lines
};

struct StepContext {
    std::string_view next_line;  // the source line after the current one, or empty after the last
    bool debug;                  // the debug switch as it is for this line
    RunOutput& output;           // where the step's own lines go
    const ReplacementList& list;
    // The byte classes of the pass that the current line may hold. The step keeps it a
    // superset as it changes the line, so the frame can hand it on to the output.
    mutable ClassBits holds = all_classes;
};

// The end of both passes' line step. With the debug switch on, a line "begin" adds "begin"
// to the output and becomes "/*", and a line equal to `body_end` ("end;" for ipp, "end"
// for Ruby) adds "*/" before it. Then, when `substitute` is on, the list applies to a line
// that does not begin with '/' or '*'; the line is appended when `emitting` is on.
// Inline: it ends the step of every line.
inline StepResult finish_step(std::string& line, const StepContext& context, std::string_view body_end,
                              bool substitute, bool emitting) {
    if (context.debug) {
        if (line == "begin") {
            context.output.append("begin");
            line = "/*";
        }
        if (line == body_end) context.output.append("*/");
    }
    if (substitute && context.list.size() > 0 && (line.empty() || (line.front() != '/' && line.front() != '*'))) {
        apply_spisok(line, context.list);
        context.holds = all_classes;  // a replacement may bring in any byte
    }
    return emitting ? StepResult::append_line : StepResult::drop_line;
}

}  // namespace zanver
