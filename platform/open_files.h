#pragma once
// Opening and creating files by a program-kept path.
#include <cstdio>
#include <string>

namespace zanver::platform {

// fopen for a program-kept path. On Windows a device name ("con", "nul", "aux.ipp") is no
// file: it fails to open, as a missing file does.
std::FILE* open_file(const std::string& name, const char* mode);

// Opens an existing ordinary file for reading, without waiting on anything: a pipe, a
// device or a folder is not opened (none comes back, as for a missing file).
std::FILE* open_regular_file(const std::string& name);

// Creates a file that must not exist yet, for writing, with the permissions a new file
// gets; none when it exists already (`already_exists` set) or cannot be created.
std::FILE* create_new_file(const std::string& name, bool& already_exists);

}  // namespace zanver::platform
