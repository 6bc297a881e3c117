/*
 * Gathers the system-specific helpers in one file, each choosing its Windows or POSIX form with
 * the preprocessor. They cover path conversion between program-kept UTF-8 bytes and file system
 * paths, the command line, large-page hints, opening files, file identity and size, truncation,
 * write permission, ownership, reserving disk room, flushing, and the executable's folder. The
 * functions share no state: each takes a path or an open stdio stream and asks the system
 * directly. The helpers that cut or sync a stream flush stdio's buffer first.
 */
#include "engine/platform.h"

#include <cerrno>
#include <system_error>

#include "engine/text_ops.h"
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zanver::platform {

// For example, "/s" becomes "/s/", while "" stays "" so that the current folder is not turned into
// the root.
std::string with_trailing_separator(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != folder_separator) folder += folder_separator;
    return folder;
}

#ifdef _WIN32
std::string utf8_from_wide(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // The size counts the terminating zero, so 1 means an empty text and 0 a failed conversion;
    // both give an empty string. For L"ab" the size is 3, and the zero is dropped below.
    if (size <= 1) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    bytes.pop_back();  // the terminating zero
    return bytes;
}
#endif

std::string command_line() {
#ifdef _WIN32
    return utf8_from_wide(GetCommandLineW());
#else
    return {};
#endif
}

void prefer_large_pages(void* data, std::size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only whole large pages inside the buffer can be given.
    constexpr std::uintptr_t page = std::uintptr_t{1} << 21;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
    // Only whole 2 MiB pages inside the buffer are advised. For start 0x1F0000 and 0x400000 bytes,
    // begin rounds up to 0x200000 and end rounds down to 0x400000, so one large page is marked; a
    // buffer that holds no whole large page is left alone.
    const std::uintptr_t end = (start + bytes) & ~(page - 1);
    if (end > begin) madvise(static_cast<char*>(data) + (begin - start), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

std::filesystem::path to_fs_path(const std::string& name) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
#else
    return std::filesystem::path(name);
#endif
}

std::string from_fs_path(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

#ifdef _WIN32
namespace {

// A name Windows takes as a device in any folder and with any extension ("con", "nul",
// "aux.ipp", "COM1.txt"): reading one can wait forever for input, writing one leaves no file.
bool is_device_name(const std::string& name) {
    const std::size_t start = name.find_last_of("\\/:") + 1;
    // For "C:\d\COM1.txt" the base is "com1". When there is no dot, find gives npos, and npos -
    // start still makes substr take the rest of the name.
    std::string base = text::lower_case(name.substr(start, name.find('.', start) - start));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    if (base == "con" || base == "prn" || base == "aux" || base == "nul" || base == "conin$" || base == "conout$")
        return true;
    return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) && base[3] >= '1' &&
           base[3] <= '9';
}

}  // namespace
#endif

std::FILE* open_file(const std::string& name, const char* mode) {
#ifdef _WIN32
    if (is_device_name(name)) {
        // Reported as a missing file, so callers handle a device name the way they handle any
        // failed open.
        errno = ENOENT;
        return nullptr;
    }
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(to_fs_path(name).c_str(), wide_mode.c_str());
#else
    return std::fopen(name.c_str(), mode);
#endif
}

#ifdef _WIN32
namespace {

std::optional<FileIdentity> identity_of_handle(HANDLE handle) {
    // Only a disk file passes GetFileType; a pipe, a console or a character device gives no
    // identity.
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) return std::nullopt;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    // The file index arrives as two 32-bit halves; joined high then low, it identifies the file
    // within its volume.
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

std::optional<FileIdentity> regular_file_identity(std::FILE* file) {
    return identity_of_handle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))));
}

std::optional<FileIdentity> regular_file_identity(const std::string& name) {
    // Opened for no access at all, only to ask who the file is; symbolic links are followed.
    const HANDLE handle = CreateFileW(to_fs_path(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened here, and identity_of_handle then rejects
    // it; the handle is closed whatever the answer.
    const std::optional<FileIdentity> identity = identity_of_handle(handle);
    CloseHandle(handle);
    return identity;
}

std::optional<std::uint64_t> regular_file_size(std::FILE* file) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    LARGE_INTEGER size;
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size))
        return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

bool truncate_to_empty(std::FILE* file) {
    // The stream is flushed first, because bytes still in its buffer would otherwise be written
    // after the cut and lengthen the file again.
    return std::fflush(file) == 0 && _chsize_s(_fileno(file), 0) == 0;
}
#else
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

bool truncate_to_empty(std::FILE* file) { return std::fflush(file) == 0 && ftruncate(fileno(file), 0) == 0; }
#endif
bool may_write(const std::filesystem::path& file) {
#ifdef _WIN32
    // Only the read-only attribute is checked; a missing file or unreadable attributes count as
    // not writable.
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
#else
    return access(file.c_str(), W_OK) == 0;
#endif
}

bool take_owner(std::FILE* file, const std::filesystem::path& like) {
#ifdef _WIN32
    (void)file;
    (void)like;
    return true;
#else
    struct stat wanted {};
    struct stat have {};
    const int descriptor = fileno(file);
    if (stat(like.c_str(), &wanted) != 0 || fstat(descriptor, &have) != 0) return false;
    // fchown is called only when owner or group differ, so a user who may not change ownership
    // still succeeds when both already match.
    if (wanted.st_uid == have.st_uid && wanted.st_gid == have.st_gid) return true;
    return fchown(descriptor, wanted.st_uid, wanted.st_gid) == 0;
#endif
}

bool reserve_space(std::FILE* file, std::size_t size) {
#ifdef __linux__
    // There is nothing to reserve for zero bytes, and fallocate rejects a zero length.
    if (size == 0) return true;
    if (fallocate(fileno(file), 0, 0, static_cast<off_t>(size)) == 0) return true;
    // Only a lack of space, a file size limit or a quota counts as failure; other errors, such as
    // a file system that cannot allocate ahead, let the write go on.
    return errno != ENOSPC && errno != EFBIG && errno != EDQUOT;
#else
    (void)file;
    (void)size;
    return true;
#endif
}

bool flush_to_disk(std::FILE* file) {
    // stdio's buffer must reach the system before fsync or _commit, which push only what the
    // system already holds.
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

std::string executable_folder() {
    std::filesystem::path exe;
#ifdef _WIN32
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // GetModuleFileNameW returns 0 on failure, leaving an empty buffer whose parent is empty, so
    // the result is "", which with_trailing_separator keeps unchanged.
    buffer.resize(length);
    exe = buffer;
#else
    std::error_code error;
    exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
#endif
    return with_trailing_separator(from_fs_path(exe.parent_path()));
}

}  // namespace zanver::platform
