/*
 * Answers the file-identity questions with stat calls: fstat for an open stream, stat or fstatat
 * for a name. An identity is the device and inode, and only ordinary files get one. look_at first
 * looks at the name itself without following links, and looks again through the link only when the
 * name is one. It then fills the kind, identity, counts, ownership and write verdict from that
 * last result.
 */
#include "platform/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_look_posix.h"

namespace zanver::platform {

namespace {

std::optional<FileIdentity> identity_of(const struct stat& info) {
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

std::optional<FileIdentity> regular_file_identity(std::FILE* file) {
    struct stat info {};
    if (fstat(fileno(file), &info) != 0) return std::nullopt;
    return identity_of(info);
}

std::optional<FileIdentity> regular_file_identity(const std::string& name) {
    struct stat info {};
    if (stat(name.c_str(), &info) != 0) return std::nullopt;
    return identity_of(info);
}

std::optional<std::uint64_t> regular_file_size(std::FILE* file) {
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

OpenFileFacts regular_file_facts(std::FILE* file) {
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    return {identity_of(info), static_cast<std::uint64_t>(info.st_size)};
}

namespace {

// Whether the bits let this user write, where they alone can tell: any write bit for
// root, the owner's bit for the owner (a file system mounted read-only then refuses the
// new file later, as it refuses everything). Anyone else is asked of the system.
bool may_write_by_bits(const struct stat& info, int folder, const char* name) {
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    // The real and effective users are read once per process and kept.
    static const uid_t user = getuid();
    static const bool acts_as_self = user == geteuid();
    // Root may write a file that has any write bit; a file with none was already refused above.
    if (acts_as_self && user == 0) return true;
    // The owner is judged by the owner bit alone, even where a group or other bit is set. Example:
    // mode 0470 gives false to its owner.
    if (acts_as_self && info.st_uid == user) return (info.st_mode & S_IWUSR) != 0;
    // Anyone else is decided by faccessat, which checks as the real user. So is a process whose
    // real and effective users differ.
    return faccessat(folder, name, W_OK, 0) == 0;
}

}  // namespace

FileLook look_at(const std::string& name) { return look_at(AT_FDCWD, name.c_str()); }

FileLook look_at(int folder, const char* name) {
    FileLook look;
    struct stat info {};
    // If nothing is there, or the name cannot be looked at, the kind stays none.
    if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return look;
    if (S_ISLNK(info.st_mode)) {
        look.through_link = true;
        // A link leading nowhere returns here with through_link set and the kind still none.
        if (fstatat(folder, name, &info, 0) != 0) return look;
    }
    if (S_ISDIR(info.st_mode)) {
        look.kind = FileLook::Kind::folder;
    } else if (!S_ISREG(info.st_mode)) {
        look.kind = FileLook::Kind::other;
    } else {
        look.kind = FileLook::Kind::regular;
        look.identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
        look.link_count = static_cast<std::uint64_t>(info.st_nlink);
        look.size = static_cast<std::uint64_t>(info.st_size);
        look.writable = may_write_by_bits(info, folder, name);
    }
    look.mode = static_cast<std::uint32_t>(info.st_mode);
    look.owner = static_cast<std::uint32_t>(info.st_uid);
    look.group = static_cast<std::uint32_t>(info.st_gid);
    return look;
}

bool may_write(const std::filesystem::path& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return false;
    // A file with no write bit at all is refused before access is asked, because access would let
    // root write it.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return access(file.c_str(), W_OK) == 0;
}

}  // namespace zanver::platform
