/*
 * Common end of a dialect line step: adds the debug comment brackets, applies the replacement list
 * and tells the frame whether to keep the line.
 */
#include "engine/line_step.h"

namespace zanver {

StepResult finish_step(std::string& line, const StepContext& context, std::string_view body_end, bool substitute,
                       bool emit) {
    if (context.debug) {
        if (line == "begin") {
            context.output.append("begin");
            line = "/*";
        }
        if (line == body_end) context.output.append("*/");
    }
    // Lines opening with '/' or '*' are left unchanged; an empty line still goes through.
    if (substitute && context.list.size() > 0 && (line.empty() || (line.front() != '/' && line.front() != '*')))
        apply_spisok(line, context.list);
    return emit ? StepResult::append_line : StepResult::drop_line;
}

}  // namespace zanver
