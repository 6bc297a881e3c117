#pragma once
// The batch command line: a dialect switch and a source file.
#include <string>
#include <vector>

#include "engine/dialect.h"

namespace zanver {

struct BatchCommand {
    enum class Verdict {
        interactive,   // no arguments
        wrong_count,   // not exactly two arguments: the message, paths untouched
        wrong_switch,  // unknown switch: the message, with the paths already set
        convert,
    };
    Verdict verdict = Verdict::interactive;
    std::string source_path;  // lower-cased where file names ignore case
    std::string ssl_path;     // source_path with ".ssl" appended
    bool set_debug = false;   // "+ipp" or "+ruby" typed exactly so
    Dialect dialect = Dialect::ipp;
};

// The message for a wrong batch command line.
inline constexpr const char* wrong_command_line_message = "Командная строка задана неверно";

// Examines the arguments after the program's own path. Counting stops at the first empty one.
BatchCommand examine_command_line(const std::vector<std::string>& arguments);

}  // namespace zanver
