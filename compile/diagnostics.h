#pragma once
// One report line for an editor or a CI job: a place, what kind, a message. Both the --marks
// warnings and the compiler's errors go out in this form.
#include <cstddef>
#include <string>
#include <string_view>

namespace zanver {

enum class Severity { error, warning, note };

enum class DiagnosticStyle {
    gcc,     // FILE:LINE:COLUMN: error: MESSAGE, which editors and problem matchers read
    github,  // ::error file=FILE,line=LINE,col=COLUMN::MESSAGE, a GitHub Actions workflow command
};

struct Diagnostic {
    std::string file;        // as the user would open it
    std::size_t line = 0;    // 1-based; 0 when the report has no place in the file
    std::size_t column = 0;  // 1-based; 0 when not known
    Severity severity = Severity::error;
    std::string message;
};

// The report as one line, ending in a line break.
std::string diagnostic_line(const Diagnostic& diagnostic, DiagnosticStyle style);

// The text made one line: every control character becomes a space.
std::string single_line(std::string_view text);

}  // namespace zanver
