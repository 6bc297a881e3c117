#pragma once
// Paths: how a path in a std::string reaches the file system, its separators, whether
// names ignore case, and the folders the program uses.
#include <filesystem>
#include <string>
#include <string_view>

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

// The bytes after which a path's last part begins: a backslash, a slash or a drive's
// colon on Windows, a slash elsewhere.
constexpr std::string_view name_starts_after =
#ifdef _WIN32
    "\\/:";
#else
    "/";
#endif

// `folder` followed by a separator: unchanged when it is empty (the current folder) or
// already ends in one ('/' counts on every system, a backslash on Windows too).
std::string with_trailing_separator(std::string folder);

// A path as the program keeps it (bytes, UTF-8 on Windows) to one the file system takes.
std::filesystem::path to_fs_path(const std::string& name);
std::string from_fs_path(const std::filesystem::path& path);

// Whether the name is one Windows takes as a device in any folder and with any extension
// ("con", "nul", "aux.ipp", "COM1.txt"); never elsewhere, where devices live in /dev.
bool is_device_name(const std::string& name);

// The user's folder for temporary files, with a trailing separator; empty when there is none.
std::string temporary_folder();

// Folder of the running executable, from its real location, with a trailing separator.
// Empty when the system does not tell.
std::string executable_folder();

}  // namespace zanver::platform
