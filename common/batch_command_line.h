#pragma once
// The batch command line: a dialect switch and a source file.
#include <string>
#include <vector>

#include "core/dialect.h"

namespace zanver {

struct BatchCommand {
    enum class Verdict {
        interactive,   // no arguments: no batch run
        wrong_count,   // not exactly two arguments: a wrong command line, the paths left empty
        wrong_switch,  // an unknown switch: a wrong command line, the paths set all the same
        convert,       // convert source_path in `dialect`
    };
    Verdict verdict = Verdict::interactive;
    std::string source_path;  // as typed; lower-cased where file names ignore case
    std::string ssl_path;     // source_path with ".ssl" appended
    bool set_debug = false;   // the switch was "+ipp" or "+ruby", in lower case
    Dialect dialect = Dialect::ipp;
};

// What both fronts tell the user about a wrong batch command line.
inline constexpr const char* wrong_command_line_message = "Командная строка задана неверно";

// Examines the arguments after the program's own path; counting them stops at the first
// empty one. The switch letters may be in any case.
BatchCommand examine_command_line(const std::vector<std::string>& arguments);

}  // namespace zanver
