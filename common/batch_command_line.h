#pragma once
// The batch command line both programs read: how the line is split into arguments, and
// what a dialect switch and a source file ask for.
#include <string>
#include <string_view>
#include <vector>

#include "core/dialect.h"

namespace zanver {

// Splits a Windows command line the way the program reads it: items are separated by any
// run of bytes 1 to 32; double quotes group text holding such bytes and are removed wherever
// they stand, so a quoted stretch joins the text around it; an unterminated quote runs to
// the end; a pair of quotes standing alone is no item. Returns the items after the first
// (the program's own path), up to the first empty one.
std::vector<std::string> split_command_line(std::string_view line);

// Splits a Windows command line by the system's own rules (those of CommandLineToArgvW and
// the C runtime): items are separated by spaces and TABs; a double quote starts or ends a
// quoted stretch, two of them inside one stand for a quote character; 2n backslashes before
// a quote stand for n backslashes, 2n+1 for n and a quote character; other backslashes are
// themselves; "" is an empty item. The program's own path, the first item, ends at the
// first space or TAB, or right after its closing quote when it starts with one. Returns the items
// after it, empty ones included.
std::vector<std::string> split_command_line_by_system_rules(std::string_view line);

// How a line is split whose first argument is an option ("-..."): the window reads every
// line as the batch form; zanverc's long form keeps the system's rules.
enum class OptionLineRules { batch, system };

// The arguments after the program's own path, read once: on Windows from the line the
// system keeps (GetCommandLineW, as UTF-8), split by the batch form's rules, or by the
// system's when `option_rules` says so and the first argument is an option; elsewhere argv
// as given. The window takes them before QApplication removes the options it knows.
std::vector<std::string> program_arguments(int argc, char** argv,
                                           OptionLineRules option_rules = OptionLineRules::batch);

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
