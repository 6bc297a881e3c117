#pragma once
// Folder platform/: what differs between systems, one header each with a POSIX and a
// Windows file behind it; the layers above never test the system themselves.
//
// The few things that differ between Windows and the rest: how a path in a std::string
// reaches the file system, whether paths are lower-cased, and where the program lives.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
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

#ifdef _WIN32
// A zero-terminated wide (UTF-16) text as UTF-8 bytes, so names outside the ANSI code
// page survive.
std::string utf8_from_wide(const wchar_t* text);
#endif

// A path as the program keeps it (bytes, UTF-8 on Windows) to one the file system takes.
std::filesystem::path to_fs_path(const std::string& name);
std::string from_fs_path(const std::filesystem::path& path);

// Asks the system to back a large buffer with large memory pages where it can, so that
// filling it takes far fewer page faults. Only a hint; nothing happens where unsupported.
void prefer_large_pages(void* data, std::size_t bytes) noexcept;

// Whether the name is one Windows takes as a device in any folder and with any extension
// ("con", "nul", "aux.ipp", "COM1.txt"); never elsewhere, where devices live in /dev.
bool is_device_name(const std::string& name);

// fopen for a program-kept path. On Windows a device name ("con", "nul", "aux.ipp") is no
// file: it fails to open, as a missing file does.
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

// Both at once, from one look at an open stream.
struct OpenFileFacts {
    std::optional<FileIdentity> identity;
    std::optional<std::uint64_t> size;
};
OpenFileFacts regular_file_facts(std::FILE* file);

// What one look at a name tells of the file it leads to (symbolic links followed), so that
// whoever guards an output and whoever replaces it need not ask the system again.
struct FileLook {
    enum class Kind : std::uint8_t { none, regular, folder, other };
    // none: nothing there, or nothing that can be looked at (a folder on the way refused).
    Kind kind = Kind::none;
    // The name itself is a symbolic link (one leading nowhere included).
    bool through_link = false;
    // An ordinary file's identity, hard link count and size.
    FileIdentity identity;
    std::uint64_t link_count = 0;
    std::uint64_t size = 0;
    // Whether this user may write the file, as may_write() tells.
    bool writable = false;
    // The permission bits, owner and group (POSIX systems).
    std::uint32_t mode = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;

    bool exists() const noexcept { return kind != Kind::none; }
    std::optional<FileIdentity> regular_identity() const {
        if (kind != Kind::regular) return std::nullopt;
        return identity;
    }
};
// One look where the name is no symbolic link, two where it is.
FileLook look_at(const std::string& name);

// Cuts the file behind an open stream back to no bytes; false when that cannot be done.
bool truncate_to_empty(std::FILE* file);
// Sets the length of the file behind an open stream (flushed first).
bool truncate_to(std::FILE* file, std::uint64_t size);
// Whether this user may write the existing file (a read-only file is refused even where
// the folder would allow replacing it). The file's own permission bits decide too, so a
// read-only file is refused also to an administrator (root) whom the system would let
// write it.
bool may_write(const std::filesystem::path& file);

// Opens an existing ordinary file for reading, without waiting on anything: a pipe, a
// device or a folder is not opened (none comes back, as for a missing file).
std::FILE* open_regular_file(const std::string& name);

// Creates a file that must not exist yet, for writing, with the permissions a new file
// gets; none when it exists already (`already_exists` set) or cannot be created.
std::FILE* create_new_file(const std::string& name, bool& already_exists);

// A file for reading and writing bytes that wait before they go elsewhere, in the user's
// temporary folder, gone once closed or however the program ends; none when the system
// makes none.
std::FILE* create_staging_file();

// A new file in `folder` ("" for the current one) that has no name yet, for reading and
// writing; it vanishes however the program ends unless link_unnamed_file names it. None
// where the system or the file system makes no such file.
std::FILE* create_unnamed_file(const std::string& folder);
// Gives the unnamed file the name `name` in its folder, which must not exist yet; false
// when it does (`already_exists` set) or the system will not name the file.
bool link_unnamed_file(std::FILE* file, const std::string& name, bool& already_exists);

// Renames `from` over `to`, replacing `to` in one step where it exists (on Windows written
// through to the disk before it returns).
bool rename_over(const std::string& from, const std::string& to);

// Gives a new file the permissions, owner and group of the file `like` looked at (changing
// only what differs); false when the system does not let this user do so.
bool take_mode_and_owner(std::FILE* file, const FileLook& like);

// Gives a new file the extended attributes of the file `from` (its POSIX ACL, its security
// label, the user's own attributes), leaving those it has the same already; false when one
// cannot be given (a file system that keeps none, a label this user may not set). Nothing
// where the system keeps no such attributes.
bool take_extended_attributes(std::FILE* file, const std::string& from);

// What asking for room on disk for a file's bytes came to.
enum class Room : std::uint8_t {
    reserved,        // the room is set aside: writing the bytes cannot run out of space
    no_room,         // the disk (or the file size limit) has no room for them
    cannot_reserve,  // the file system sets no room aside (ext2, FAT, some network drives)
};
// Sets aside room on disk for `size` bytes from the start of the file, so that writing them
// cannot run out of space part way.
Room reserve_space(std::FILE* file, std::uint64_t size);

// An open handle on a folder ("" for the current one), by which a file in it is removed
// even once the folder has been moved or renamed; -1 where none can be opened (and on
// Windows, which moves no folder that holds an open file).
std::intptr_t open_folder(const std::string& folder);
void close_folder(std::intptr_t folder) noexcept;
// Removes the file `name` (no folder part) from the folder of the handle; false when it fails.
bool remove_in_folder(std::intptr_t folder, const std::string& name) noexcept;

// The user's folder for temporary files, with a trailing separator; empty when there is none.
std::string temporary_folder();

// Makes sure the names in `folder` ("" for the current one) made or removed so far are on
// the disk; false where the system cannot tell.
bool flush_folder(const std::string& folder);

// While any holder exists, the signals that ask the program to stop (INT, TERM, HUP and
// QUIT; Ctrl+C and Ctrl+Break on Windows) are noted instead of acted on; once the last
// holder ends, a noted one is acted on as it would have been. So a copy over a file's own
// bytes is not cut part way by them. A signal the program ignores stays ignored.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;
};

// Makes a write past the file size limit (ulimit -f) fail as a full disk does, instead of
// killing the program with SIGXFSZ; nothing where the system has no such signal. Called once
// at the start of each program.
void ignore_file_size_signal() noexcept;

// Sets the file's modification time to now, as writing it would; false where the system
// does not let this open file do so. A file opened only for reading may be marked where
// `reading_files_may_be_marked` holds (not on Windows).
bool mark_modified(std::FILE* file);
constexpr bool reading_files_may_be_marked =
#ifdef _WIN32
    false;
#else
    true;
#endif

// Waits until this open file is the only one of its kind to hold the file's lock, which
// it keeps until it is closed; so writers of one file that all take it write one after the
// other. False when the file cannot be locked.
bool lock_exclusively(std::FILE* file);

// Flushes the file's buffers and makes sure its bytes are on the disk.
bool flush_to_disk(std::FILE* file);

// Folder of the running executable, from its real location, with a trailing separator.
// Empty when the system does not tell.
std::string executable_folder();

}  // namespace zanver::platform
