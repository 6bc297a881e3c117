#pragma once
// The batch command line as both programs read it.
#include <string>
#include <string_view>
#include <vector>

namespace zanver {

// Splits a Windows command line the way the program reads it: items are separated by any
// run of bytes 1 to 32; double quotes group text holding such bytes and are removed wherever
// they stand, so a quoted stretch joins the text around it; an unterminated quote runs to
// the end; a pair of quotes standing alone is no item. Returns the items after the first
// (the program's own path), up to the first empty one.
std::vector<std::string> split_command_line(std::string_view line);

// The arguments after the program's own path: on Windows split from the line the system
// keeps (GetCommandLineW, as UTF-8), elsewhere argv as given. The window takes them before
// QApplication removes the options it knows.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace zanver
