/*
 * POSIX versions of the file replacement primitives, each a thin wrapper over one or a few system
 * calls on the stream's descriptor or on a folder name, reporting failure as false or as a Room
 * value. Unnamed files come from O_TMPFILE where it is defined and are named later with linkat, by
 * the descriptor itself or through /proc/self/fd. Streams are flushed before their length is set
 * or they are synced, so bytes still buffered reach the file first. Extended attributes are copied
 * only where sys/xattr.h exists.
 */
#include <fcntl.h>
#include <sys/stat.h>
#if __has_include(<sys/xattr.h>)
#include <sys/xattr.h>
// Without this mark take_extended_attributes copies nothing and returns true.
#define ZANVER_HAS_XATTR 1
#endif
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/file_replacement.h"

namespace zanver::platform {

bool truncate_to_empty(std::FILE* file) { return truncate_to(file, 0); }

bool truncate_to(std::FILE* file, std::uint64_t size) {
    return std::fflush(file) == 0 && ftruncate(fileno(file), static_cast<off_t>(size)) == 0;
}

std::FILE* create_unnamed_file(const std::string& folder) {
#ifdef O_TMPFILE
    // O_TMPFILE opens the folder itself and makes a nameless file in it; "." stands for the
    // current folder.
    const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0666);
    if (descriptor < 0) return nullptr;
    std::FILE* file = fdopen(descriptor, "w+b");
    // Only a stream that was made owns the descriptor, so a failed fdopen must close it here.
    if (file == nullptr) close(descriptor);
    return file;
#else
    (void)folder;
    return nullptr;
#endif
}

bool link_unnamed_file(std::FILE* file, const std::string& name, bool& already_exists) {
    already_exists = false;
    const int descriptor = fileno(file);
#ifdef AT_EMPTY_PATH
    // Refused to users without the right to it on older systems; they name it through /proc.
    static std::atomic<bool> by_descriptor{true};
    // Shared by all calls and threads; relaxed order suffices because it is only a hint, and once
    // cleared every later call goes straight to /proc.
    if (by_descriptor.load(std::memory_order_relaxed)) {
        if (linkat(descriptor, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
        already_exists = errno == EEXIST;
        // A name that exists would clash through /proc too, so there is no second try.
        if (already_exists) return false;
        // Only these errors mark the descriptor route as refused; any other falls through to /proc
        // for this call alone.
        if (errno == ENOENT || errno == EPERM || errno == EINVAL) by_descriptor.store(false, std::memory_order_relaxed);
    }
#endif
    const std::string through = "/proc/self/fd/" + std::to_string(descriptor);
    // AT_SYMLINK_FOLLOW links the file the /proc entry leads to, not the entry itself.
    if (linkat(AT_FDCWD, through.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    already_exists = errno == EEXIST;
    return false;
}

bool rename_over(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool take_mode_and_owner(std::FILE* file, const FileLook& like) {
    struct stat have {};
    const int descriptor = fileno(file);
    if (fstat(descriptor, &have) != 0) return false;
    const auto owner = static_cast<uid_t>(like.owner);
    const auto group = static_cast<gid_t>(like.group);
    // The owner first: changing it may clear the set-user and set-group bits.
    if ((owner != have.st_uid || group != have.st_gid) && fchown(descriptor, owner, group) != 0) return false;
    // 07777 keeps the permission, set-user, set-group and sticky bits and drops the file type
    // bits.
    const auto mode = static_cast<mode_t>(like.mode & 07777);
    return (have.st_mode & 07777) == mode || fchmod(descriptor, mode) == 0;
}

bool take_extended_attributes(std::FILE* file, const std::string& from) {
#ifdef ZANVER_HAS_XATTR
    // Mostly none at all: one call tells.
    ssize_t listed = listxattr(from.c_str(), nullptr, 0);
    if (listed == 0) return true;
    // ENOTSUP means the source's file system keeps no attributes, which counts as nothing to copy.
    if (listed < 0) return errno == ENOTSUP;
    std::string names(static_cast<std::size_t>(listed), '\0');
    // The list can have grown since the first call; a longer one fails here (false), a shorter one
    // is cut to its real length below.
    listed = listxattr(from.c_str(), names.data(), names.size());
    if (listed < 0) return false;
    names.resize(static_cast<std::size_t>(listed));
    const int descriptor = fileno(file);
    std::vector<char> value;
    std::vector<char> have;
    // The names lie one after another, each ended by a zero, so `at` steps past each name and its
    // terminator.
    for (std::size_t at = 0; at < names.size();) {
        const char* name = names.c_str() + at;
        at += std::char_traits<char>::length(name) + 1;
        const ssize_t size = getxattr(from.c_str(), name, nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<std::size_t>(size));
        if (size > 0 && getxattr(from.c_str(), name, value.data(), value.size()) != size) return false;
        // A label the new file has already (one the system gave it) need not be set.
        const ssize_t had = fgetxattr(descriptor, name, nullptr, 0);
        if (had == size) {
            have.resize(static_cast<std::size_t>(had));
            if (had == 0 || (fgetxattr(descriptor, name, have.data(), have.size()) == had && have == value)) continue;
        }
        if (fsetxattr(descriptor, name, value.data(), value.size(), 0) != 0) return false;
    }
    return true;
#else
    (void)file;
    (void)from;
    return true;
#endif
}

Room reserve_space(std::FILE* file, std::uint64_t size) {
    // No room is needed for no bytes.
    if (size == 0) return Room::reserved;
#ifdef __linux__
    // Mode 0 also lengthens a shorter file to `size` bytes.
    if (fallocate(fileno(file), 0, 0, static_cast<off_t>(size)) == 0) return Room::reserved;
    if (errno == ENOSPC || errno == EFBIG || errno == EDQUOT) return Room::no_room;
#else
    (void)file;
#endif
    // Any other failure, such as a file system without fallocate, means the room cannot be
    // reserved.
    return Room::cannot_reserve;
}

std::intptr_t open_folder(const std::string& folder) {
#ifdef O_PATH
    // An O_PATH handle is enough for unlinkat and needs no read permission on the folder.
    constexpr int flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
    return open(folder.empty() ? "." : folder.c_str(), flags);
}

void close_folder(std::intptr_t folder) noexcept {
    if (folder >= 0) close(static_cast<int>(folder));
}

bool remove_in_folder(std::intptr_t folder, const std::string& name) noexcept {
    return folder >= 0 && unlinkat(static_cast<int>(folder), name.c_str(), 0) == 0;
}

bool flush_folder(const std::string& folder) {
    // fsync needs a real open handle, so O_PATH is not used here.
    const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool flushed = fsync(descriptor) == 0;
    close(descriptor);
    return flushed;
}

// No times given sets both the access and modification times to now.
bool mark_modified(std::FILE* file) { return futimens(fileno(file), nullptr) == 0; }

bool flush_to_disk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
    return fsync(fileno(file)) == 0;
}

}  // namespace zanver::platform
