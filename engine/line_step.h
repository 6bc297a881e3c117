#pragma once
// What a dialect pass's line step gets and what it tells the run frame.
#include <string_view>

#include "engine/replacement_list.h"
#include "engine/run_output.h"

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
};

}  // namespace zanver
