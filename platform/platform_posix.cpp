/*
 * Puts the program's file, folder and signal needs onto POSIX calls, with Linux extras where the
 * headers offer them. A file is known by its device and inode, and look_at gathers a name's kind,
 * identity, size, link count, mode, owner and writability. A replacement can be built two ways:
 * create_new_file makes it exclusively, or create_unnamed_file makes it nameless and
 * link_unnamed_file names it later. take_mode_and_owner and take_extended_attributes then copy the
 * old file's look onto the new one. StopSignalsHeld shares a mutex-guarded count and saved
 * actions, so interrupt signals wait until the last holder ends.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#if __has_include(<sys/xattr.h>)
#include <sys/xattr.h>
// take_extended_attributes copies only when this is defined; without it, it copies nothing and
// reports success.
#define ZANVER_HAS_XATTR 1
#endif
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "core/text_ops.h"
#include "platform/platform.h"

namespace zanver::platform {

// An empty folder stays empty; with '/' as the separator, "out" becomes "out/" and "out/" is left
// as it is.
std::string with_trailing_separator(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != folder_separator) folder += folder_separator;
    return folder;
}

// Always empty on this side.
std::string command_line() {
    return {};
}

// Asks Linux to back the buffer with 2 MiB pages; elsewhere this does nothing, and the madvise
// result is ignored either way.
void prefer_large_pages(void* data, std::size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only whole large pages inside the buffer can be given.
    constexpr std::uintptr_t page = std::uintptr_t{1} << 21;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // With page 0x200000, start 0x1F0000 and bytes 0x500000: begin rounds up to 0x200000, end
    // rounds down from 0x6F0000 to 0x600000, so two pages are advised; a buffer holding no aligned
    // whole page gives end <= begin and nothing.
    const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + bytes) & ~(page - 1);
    if (end > begin) madvise(static_cast<char*>(data) + (begin - start), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

// Names pass through byte for byte both ways, as the native path string here is narrow.
std::filesystem::path to_fs_path(const std::string& name) {
    return std::filesystem::path(name);
}

std::string from_fs_path(const std::filesystem::path& path) {
    return path.string();
}

// No name is a device on this side.
bool is_device_name(const std::string&) { return false; }

std::FILE* open_file(const std::string& name, const char* mode) {
    return std::fopen(name.c_str(), mode);
}

namespace {

// Only a regular file gets an identity; folders, pipes and devices give nullopt.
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

// stat follows symbolic links, so this is the identity of the file a link points to.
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

// One fstat serves both facts; on failure or a non-regular file both stay empty.
OpenFileFacts regular_file_facts(std::FILE* file) {
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    return {identity_of(info), static_cast<std::uint64_t>(info.st_size)};
}

namespace {

// Whether the bits let this user write, where they alone can tell: any write bit for
// root, the owner's bit for the owner (a file system mounted read-only then refuses the
// new file later, as it refuses everything). Anyone else is asked of the system.
bool may_write_by_bits(const struct stat& info, const char* name) {
    // With no write bit at all the answer is false without asking, even for root.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    // Taken on the first call and kept for the rest of the process.
    static const uid_t user = getuid();
    static const bool acts_as_self = user == geteuid();
    if (acts_as_self && user == 0) return true;
    if (acts_as_self && info.st_uid == user) return (info.st_mode & S_IWUSR) != 0;
    // Group and other bits, access lists and a differing effective user are left to access().
    return access(name, W_OK) == 0;
}

}  // namespace

// lstat first records whether the name is a link, then stat describes the target. A dangling link
// returns with only through_link set. Folders and other kinds get mode, owner and group. Only a
// regular file also gets identity, link count, size and writability.
FileLook look_at(const std::string& name) {
    FileLook look;
    struct stat info {};
    if (lstat(name.c_str(), &info) != 0) return look;
    if (S_ISLNK(info.st_mode)) {
        look.through_link = true;
        if (stat(name.c_str(), &info) != 0) return look;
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
        look.writable = may_write_by_bits(info, name.c_str());
    }
    look.mode = static_cast<std::uint32_t>(info.st_mode);
    look.owner = static_cast<std::uint32_t>(info.st_uid);
    look.group = static_cast<std::uint32_t>(info.st_gid);
    return look;
}

bool truncate_to_empty(std::FILE* file) { return truncate_to(file, 0); }

bool truncate_to(std::FILE* file, std::uint64_t size) {
    // Flushing first writes pending buffered bytes now, so they do not land past the cut after
    // ftruncate.
    return std::fflush(file) == 0 && ftruncate(fileno(file), static_cast<off_t>(size)) == 0;
}

// stat follows links; the file needs a write bit and access() must also agree.
bool may_write(const std::filesystem::path& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return false;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return access(file.c_str(), W_OK) == 0;
}

std::FILE* open_regular_file(const std::string& name) {
    // Not blocking, so a pipe with no writer does not hold the program before it is looked at.
    const int descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) return nullptr;
    struct stat info {};
    // A folder, pipe or device is refused with EINVAL, so the caller sees a failure and no
    // descriptor is left open.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        errno = EINVAL;
        return nullptr;
    }
    const int flags = fcntl(descriptor, F_GETFL);
    // Reads then block normally; if F_GETFL fails the descriptor stays non-blocking.
    if (flags >= 0) fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) close(descriptor);
    return file;
}

std::FILE* create_new_file(const std::string& name, bool& already_exists) {
#ifdef __GLIBC__
    // "x": O_EXCL, "e": O_CLOEXEC; no second call to ask the new descriptor's flags, as
    // fdopen would make.
    std::FILE* created = std::fopen(name.c_str(), "wbxe");
    // already_exists is true only when the name was taken, which tells that case apart from other
    // failures.
    already_exists = created == nullptr && errno == EEXIST;
    return created;
#else
    // 0666 is narrowed by the process umask.
    const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    already_exists = descriptor < 0 && errno == EEXIST;
    if (descriptor < 0) return nullptr;
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        close(descriptor);
        // Removes the empty file just made, so a failed call leaves no new name behind.
        unlink(name.c_str());
    }
    return file;
#endif
}

std::FILE* create_staging_file() { return std::tmpfile(); }

// An O_TMPFILE file has no name in the folder until link_unnamed_file gives it one. An empty
// folder means the current one, and nullptr comes back where the flag or the file system lacks
// support.
std::FILE* create_unnamed_file(const std::string& folder) {
#ifdef O_TMPFILE
    const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0666);
    if (descriptor < 0) return nullptr;
    std::FILE* file = fdopen(descriptor, "w+b");
    if (file == nullptr) close(descriptor);
    return file;
#else
    (void)folder;
    return nullptr;
#endif
}

// Never replaces: a taken name gives false with already_exists set.
bool link_unnamed_file(std::FILE* file, const std::string& name, bool& already_exists) {
    already_exists = false;
    const int descriptor = fileno(file);
#ifdef AT_EMPTY_PATH
    // Refused to users without the right to it on older systems; they name it through /proc.
    static std::atomic<bool> by_descriptor{true};
    if (by_descriptor.load(std::memory_order_relaxed)) {
        if (linkat(descriptor, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
        already_exists = errno == EEXIST;
        if (already_exists) return false;
        if (errno == ENOENT || errno == EPERM || errno == EINVAL) by_descriptor.store(false, std::memory_order_relaxed);
    }
#endif
    const std::string through = "/proc/self/fd/" + std::to_string(descriptor);
    // AT_SYMLINK_FOLLOW links the file the /proc entry points to, not the entry itself.
    if (linkat(AT_FDCWD, through.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    already_exists = errno == EEXIST;
    return false;
}

// rename replaces any file already at to.
bool rename_over(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

// like is the FileLook of the file being replaced.
bool take_mode_and_owner(std::FILE* file, const FileLook& like) {
    struct stat have {};
    const int descriptor = fileno(file);
    if (fstat(descriptor, &have) != 0) return false;
    const auto owner = static_cast<uid_t>(like.owner);
    const auto group = static_cast<gid_t>(like.group);
    // The owner first: changing it may clear the set-user and set-group bits.
    if ((owner != have.st_uid || group != have.st_gid) && fchown(descriptor, owner, group) != 0) return false;
    // 07777 keeps the permission, set-id and sticky bits and drops the file-type bits.
    const auto mode = static_cast<mode_t>(like.mode & 07777);
    return (have.st_mode & 07777) == mode || fchmod(descriptor, mode) == 0;
}

// Reads the attribute list of the named file and copies each attribute onto the open file.
bool take_extended_attributes(std::FILE* file, const std::string& from) {
#ifdef ZANVER_HAS_XATTR
    // Mostly none at all: one call tells.
    ssize_t listed = listxattr(from.c_str(), nullptr, 0);
    if (listed == 0) return true;
    // ENOTSUP means the source's file system has no such attributes, which counts as nothing to
    // copy; other errors fail.
    if (listed < 0) return errno == ENOTSUP;
    std::string names(static_cast<std::size_t>(listed), '\0');
    listed = listxattr(from.c_str(), names.data(), names.size());
    if (listed < 0) return false;
    // The list may have shrunk between the two calls; a list that grew makes the second call fail
    // instead.
    names.resize(static_cast<std::size_t>(listed));
    const int descriptor = fileno(file);
    std::vector<char> value;
    std::vector<char> have;
    // Names follow one another, each ending in a zero byte: for "user.a\0user.b\0", the first pass
    // reads "user.a" and moves at from 0 to 7.
    for (std::size_t at = 0; at < names.size();) {
        const char* name = names.c_str() + at;
        at += std::char_traits<char>::length(name) + 1;
        const ssize_t size = getxattr(from.c_str(), name, nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<std::size_t>(size));
        if (size > 0 && getxattr(from.c_str(), name, value.data(), value.size()) != size) return false;
        // A label the new file has already (one the system gave it) need not be set.
        const ssize_t had = fgetxattr(descriptor, name, nullptr, 0);
        // Contents are compared only when the sizes match, and a value of size zero matches at
        // once.
        if (had == size) {
            have.resize(static_cast<std::size_t>(had));
            if (had == 0 || (fgetxattr(descriptor, name, have.data(), have.size()) == had && have == value)) continue;
        }
        // Flags 0 create the attribute or replace it.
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
    if (size == 0) return Room::reserved;
#ifdef __linux__
    // Mode 0 allocates the blocks and also sets the file's size to size.
    if (fallocate(fileno(file), 0, 0, static_cast<off_t>(size)) == 0) return Room::reserved;
    // Lack of room is told apart from file systems that cannot reserve at all.
    if (errno == ENOSPC || errno == EFBIG || errno == EDQUOT) return Room::no_room;
#else
    (void)file;
#endif
    return Room::cannot_reserve;
}

// Gives a descriptor widened to intptr_t, or -1; with O_PATH the folder is only named, not opened
// for reading.
std::intptr_t open_folder(const std::string& folder) {
#ifdef O_PATH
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

std::string temporary_folder() {
    const char* folder = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    if (folder == nullptr || *folder == '\0') folder = "/tmp";
    return with_trailing_separator(folder);
}

// Syncing the folder makes changes to its names, such as a rename or link, last on disk.
bool flush_folder(const std::string& folder) {
    const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool flushed = fsync(descriptor) == 0;
    close(descriptor);
    return flushed;
}

namespace {

constexpr int stop_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t stop_signal_count = std::size(stop_signals);

// One set for the whole program, whatever thread holds: a signal goes to any thread.
std::mutex hold_mutex;
// Count of live StopSignalsHeld: the first installs the handlers, the last restores them.
int holders = 0;
// Indexed as stop_signals, filled by the first holder.
struct sigaction actions_before[stop_signal_count];
volatile sig_atomic_t noted_signal = 0;

// Only records the number; a later signal overwrites an earlier one, so only the last is raised
// again.
extern "C" void note_stop_signal(int number) { noted_signal = number; }

}  // namespace

StopSignalsHeld::StopSignalsHeld() {
    const std::lock_guard<std::mutex> lock(hold_mutex);
    if (holders++ > 0) return;
    noted_signal = 0;
    struct sigaction noting {};
    noting.sa_handler = note_stop_signal;
    // SA_RESTART makes interrupted calls resume rather than fail with EINTR.
    noting.sa_flags = SA_RESTART;
    sigemptyset(&noting.sa_mask);
    // All four are blocked while the handler runs, so one handler never interrupts another.
    for (const int number : stop_signals) sigaddset(&noting.sa_mask, number);
    for (std::size_t i = 0; i < stop_signal_count; ++i) {
        sigaction(stop_signals[i], nullptr, &actions_before[i]);
        // A signal already ignored stays ignored, such as SIGHUP under nohup.
        if (actions_before[i].sa_handler != SIG_IGN) sigaction(stop_signals[i], &noting, nullptr);
    }
}

StopSignalsHeld::~StopSignalsHeld() {
    const std::lock_guard<std::mutex> lock(hold_mutex);
    if (--holders > 0) return;
    // Restoring before raising lets the noted signal take its old action, such as ending the
    // process on SIGINT.
    for (std::size_t i = 0; i < stop_signal_count; ++i) sigaction(stop_signals[i], &actions_before[i], nullptr);
    const int noted = noted_signal;
    noted_signal = 0;
    if (noted != 0) raise(noted);
}

void ignore_file_size_signal() noexcept {
#ifdef SIGXFSZ
    // Going past the file size limit then makes the write fail with EFBIG instead of ending the
    // process.
    signal(SIGXFSZ, SIG_IGN);
#endif
}

bool lock_exclusively(std::FILE* file) {
    for (;;) {
        // Waits until the lock is granted; an interrupted wait is tried again.
        if (flock(fileno(file), LOCK_EX) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// A null times pointer sets both access and modification times to now.
bool mark_modified(std::FILE* file) { return futimens(fileno(file), nullptr) == 0; }

bool flush_to_disk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
    // fflush hands the stdio buffer to the system; fsync then pushes it to storage.
    return fsync(fileno(file)) == 0;
}

std::string executable_folder() {
    std::filesystem::path exe;
    std::error_code error;
    // A failed read of the link gives an empty string.
    exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return with_trailing_separator(from_fs_path(exe.parent_path()));
}

}  // namespace zanver::platform
