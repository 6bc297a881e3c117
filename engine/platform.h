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

// A path as the program keeps it (bytes, UTF-8 on Windows) to one the file system takes.
std::filesystem::path to_fs_path(const std::string& name);
std::string from_fs_path(const std::filesystem::path& path);

// fopen for a program-kept path.
std::FILE* open_file(const std::string& name, const char* mode);

// Whether this user may write the existing file (a read-only file is refused even where
// the folder would allow replacing it).
bool may_write(const std::filesystem::path& file);

// Gives a new file the owner and group of `like`; false when the system does not let this
// user do so (and the file keeps this user's).
bool take_owner(std::FILE* file, const std::filesystem::path& like);

// Sets aside room on disk for `size` bytes from the start of the file, so that writing them
// cannot run out of space part way; false when the disk (or the file size limit) has no room.
// Where the file system cannot set room aside, nothing happens and the answer is true.
bool reserve_space(std::FILE* file, std::size_t size);

// Flushes the file's buffers and makes sure its bytes are on the disk.
bool flush_to_disk(std::FILE* file);

// Folder of the running executable, from its real location, with a trailing separator.
// Empty when the system does not tell.
std::string executable_folder();

}  // namespace zanver::platform
