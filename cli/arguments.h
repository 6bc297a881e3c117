#pragma once
// The command line as the program keeps paths: bytes, UTF-8 on Windows.
#include <string>
#include <vector>

namespace zanverc {

// The arguments after the program's own path.
std::vector<std::string> command_line_arguments(int argc, char** argv);

}  // namespace zanverc
