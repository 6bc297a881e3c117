#pragma once
// The few things that differ between Windows and the rest: how a path in a std::string
// reaches the file system, whether paths are lower-cased, and where the program lives.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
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

// A path as the program keeps it (bytes, UTF-8 on Windows) to one the file system takes.
std::filesystem::path to_fs_path(const std::string& name);
std::string from_fs_path(const std::filesystem::path& path);

// fopen for a program-kept path.
std::FILE* open_file(const std::string& name, const char* mode);

// Which file on which volume a name or an open handle leads to, so that two names of one
// file (a hard link, a symbolic link, "./a.rb" and "a.rb", another case on a file system
// that ignores case) compare equal: device and inode on POSIX systems, volume serial
// number and file index on Windows.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of an ordinary file (not a folder, device, pipe or socket) behind an open
// stream or a name; none when it is something else or cannot be looked at.
std::optional<FileIdentity> regular_file_identity(std::FILE* file);
std::optional<FileIdentity> regular_file_identity(const std::string& name);

// The size of the ordinary file behind an open stream; none for anything else.
std::optional<std::uint64_t> regular_file_size(std::FILE* file);

// Cuts the file behind an open stream back to no bytes; false when that cannot be done.
bool truncate_to_empty(std::FILE* file);

// Folder of the running executable, from its real location, with a trailing separator.
// Empty when the system does not tell.
std::string executable_folder();

}  // namespace zanver::platform
