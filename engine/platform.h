#pragma once
// The few things that differ between Windows and the rest: how a path in a std::string
// reaches the file system, whether paths are lower-cased, and where the program lives.
#include <cstdio>
#include <filesystem>
#include <string>

namespace zanver::platform {

// Windows file names ignore case, so the command line's source path may be lower-cased
// there; elsewhere that would name another file.
constexpr bool paths_ignore_case =
#ifdef _WIN32
    true;
#else
    false;
#endif

// The separator written after a folder name ("C:\s\" on Windows, "/s/" elsewhere).
constexpr char folder_separator =
#ifdef _WIN32
    '\\';
#else
    '/';
#endif

// Whether the system keeps the command line as one line the program splits itself, as
// Windows does, rather than handing it over split (argv).
constexpr bool keeps_command_line =
#ifdef _WIN32
    true;
#else
    false;
#endif

// The line the system keeps (GetCommandLineW, as UTF-8); empty where it keeps none.
std::string command_line();

// A path as the program keeps it (bytes, UTF-8 on Windows) to one the file system takes.
std::filesystem::path to_fs_path(const std::string& name);
std::string from_fs_path(const std::filesystem::path& path);

// fopen for a program-kept path. On Windows a device name ("con", "nul", "aux.ipp") is no
// file: it fails to open, as a missing file does.
std::FILE* open_file(const std::string& name, const char* mode);

// Folder of the running executable, from its real location, with a trailing separator.
// Empty when the system does not tell.
std::string executable_folder();

}  // namespace zanver::platform
