#pragma once
// Where zanverc keeps its lists: the folder of its own executable.
#include <string>
#include <string_view>

namespace zanverc {

// The executable's real folder with a trailing separator. When the system does not tell,
// the folder of the path it was started by (`argv0`); empty as a last resort.
std::string program_folder(const std::string& argv0);

// The folder of the path the program was started by, made absolute against the current
// folder, with a trailing separator; empty for a bare name.
std::string start_path_folder(const std::string& argv0);

// The dialect's list file in the program folder, or `list_path` when one was given.
std::string list_file_path(const std::string& folder, const std::string& list_path, std::string_view list_name);

}  // namespace zanverc
