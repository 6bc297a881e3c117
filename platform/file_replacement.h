#pragma once
// The primitives of replacing a file whole: unnamed and new files, renaming over,
// taking the old file's permissions and attributes, reserving room, folder handles and
// making bytes and names reach the disk.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/file_identity.h"

namespace zanver::platform {

// Cuts the file behind an open stream back to no bytes; false when that cannot be done.
bool truncate_to_empty(std::FILE* file);
// Sets the length of the file behind an open stream (flushed first).
bool truncate_to(std::FILE* file, std::uint64_t size);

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

// Makes sure the names in `folder` ("" for the current one) made or removed so far are on
// the disk; false where the system cannot tell.
bool flush_folder(const std::string& folder);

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

// Flushes the file's buffers and makes sure its bytes are on the disk.
bool flush_to_disk(std::FILE* file);

}  // namespace zanver::platform
