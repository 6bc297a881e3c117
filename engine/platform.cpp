/*
 * Per-platform file access: on Windows the program's UTF-8 byte strings become wide paths and
 * Win32 handles; elsewhere the same bytes go to POSIX calls. Identity and size queries answer only
 * for ordinary files and give none for anything else.
 */
#include "engine/platform.h"

#include <system_error>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zanver::platform {

std::filesystem::path to_fs_path(const std::string& name) {
#ifdef _WIN32
    // Each byte is taken as a UTF-8 code unit, so the conversion to the wide path Windows uses
    // does not depend on the active code page.
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
#else
    return std::filesystem::path(name);
#endif
}

std::string from_fs_path(const std::filesystem::path& path) {
#ifdef _WIN32
    // The reverse of to_fs_path: the UTF-8 code units are copied back byte for byte.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

std::FILE* open_file(const std::string& name, const char* mode) {
#ifdef _WIN32
    // The mode is widened char by char, which only holds for ASCII mode strings such as "rb".
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(to_fs_path(name).c_str(), wide_mode.c_str());
#else
    return std::fopen(name.c_str(), mode);
#endif
}

#ifdef _WIN32
namespace {

std::optional<FileIdentity> identity_of_handle(HANDLE handle) {
    // GetFileType turns down pipes, consoles and character devices; folders are turned down below
    // by their attribute.
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) return std::nullopt;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    // The file index arrives as two 32-bit halves; the high half is shifted up 32 bits to form one
    // 64-bit index.
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

std::optional<FileIdentity> regular_file_identity(std::FILE* file) {
    // The handle belongs to the stream and is not closed here.
    return identity_of_handle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))));
}

std::optional<FileIdentity> regular_file_identity(const std::string& name) {
    // Opened for no access at all, only to ask who the file is; symbolic links are followed.
    const HANDLE handle = CreateFileW(to_fs_path(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::optional<FileIdentity> identity = identity_of_handle(handle);
    // The identity is already copied out, so the handle can be closed on every path after a
    // successful open.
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
    // Buffered bytes are flushed first; otherwise they could reach the file after it was cut.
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
    // A stat failure and a non-ordinary file both give none.
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

bool truncate_to_empty(std::FILE* file) { return std::fflush(file) == 0 && ftruncate(fileno(file), 0) == 0; }
#endif

std::string executable_folder() {
    std::filesystem::path exe;
#ifdef _WIN32
    // Room for the longest path Windows handles, so a long install path is not cut short.
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // On failure the length is 0, the path stays empty, its parent is empty and the function
    // returns empty.
    buffer.resize(length);
    exe = buffer;
#else
    std::error_code error;
    // Where /proc/self/exe does not exist, the error is set and the result is empty.
    exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
#endif
    std::string folder = from_fs_path(exe.parent_path());
    if (folder.empty()) return {};
    // The separator is added only when missing, so a root folder that already ends in one keeps a
    // single separator.
    if (folder.back() != folder_separator) folder += folder_separator;
    return folder;
}

}  // namespace zanver::platform
