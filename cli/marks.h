#pragma once
// The --marks report: each output line that carries the converter's "*???" mark, in the
// form compilers use ("FILE:LINE:COLUMN: warning: ..."), so editors can jump to it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "compile/diagnostics.h"

namespace zanverc {

struct Mark {
    std::size_t column = 0;  // 1-based byte column of the first "*???" in the line
    std::string text;        // the line without its marks, made fit for one report line
};

// The mark of an output line; nothing when the line has none.
std::optional<Mark> find_mark(std::string_view line);

// The warning line for the marked output line `output_line` (1-based) of `output_name`,
// and, when `source_line` (1-based) is known, the note pointing at the source line.
std::string mark_report(std::string_view output_name, std::size_t output_line, const Mark& mark,
                        std::string_view source_name, std::optional<std::size_t> source_line,
                        zanver::DiagnosticStyle style = zanver::DiagnosticStyle::gcc);

}  // namespace zanverc
