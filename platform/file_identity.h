#pragma once
// Which file a name or an open stream leads to, and what one look at it tells.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace zanver::platform {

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
    friend bool operator==(const FileLook&, const FileLook&) = default;
    std::optional<FileIdentity> regular_identity() const {
        if (kind != Kind::regular) return std::nullopt;
        return identity;
    }
};
// One look where the name is no symbolic link, two where it is.
FileLook look_at(const std::string& name);

// Whether this user may write the existing file (a read-only file is refused even where
// the folder would allow replacing it). The file's own permission bits decide too, so a
// read-only file is refused also to an administrator (root) whom the system would let
// write it.
bool may_write(const std::filesystem::path& file);

}  // namespace zanver::platform
