/*
 * Answers the same questions through Windows file handles. An identity is the volume serial number
 * and the 64-bit file index. Only a disk file that is not a folder gets one, so pipes and consoles
 * behind a stream get none. look_at asks std::filesystem what the name is. For an ordinary file it
 * then opens one handle with no access to read the identity, size and name count. Write permission
 * comes from the read-only attribute alone.
 */
#include "platform/file_identity.h"

#include <windows.h>
#include <io.h>

#include <system_error>

#include "platform/paths.h"

namespace zanver::platform {

namespace {

std::optional<FileIdentity> identity_of_handle(HANDLE handle) {
    // GetFileType tells a disk file apart from a pipe, console or character device, none of which
    // gets an identity.
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) return std::nullopt;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    // The index halves are joined high over low. Example: high 1 and low 2 give 0x100000002.
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

std::optional<FileIdentity> regular_file_identity(std::FILE* file) {
    return identity_of_handle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))));
}

std::optional<FileIdentity> regular_file_identity(const std::string& name) {
    // Opened for no access at all, only to ask who the file is; symbolic links are followed.
    const HANDLE handle =
        CreateFileW(to_fs_path(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A name that cannot be opened, because it is missing or access is refused, has no identity.
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    // A folder also opens, through backup semantics, and is turned away here by its attribute.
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

OpenFileFacts regular_file_facts(std::FILE* file) {
    // The size is asked for only when the stream has an identity, so a folder or pipe gets
    // neither.
    OpenFileFacts facts{regular_file_identity(file), std::nullopt};
    if (facts.identity) facts.size = regular_file_size(file);
    return facts;
}

FileLook look_at(const std::string& name) {
    FileLook look;
    const std::filesystem::path path = to_fs_path(name);
    std::error_code error;
    // This is checked before status, which follows the link. A failure here reads as no link.
    look.through_link = std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // At this point error holds only the status call's outcome, which replaces the earlier one.
    if (error || !std::filesystem::exists(status)) return look;
    if (std::filesystem::is_directory(status)) {
        look.kind = FileLook::Kind::folder;
    } else if (!std::filesystem::is_regular_file(status)) {
        look.kind = FileLook::Kind::other;
    } else {
        // One handle tells who the file is, its size and how many names it has (the C
        // runtime's count says 1 for a file of many names).
        const HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        BY_HANDLE_FILE_INFORMATION info;
        const bool known = handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK &&
                           GetFileInformationByHandle(handle, &info) &&
                           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        // The handle is closed whatever the answer. info is used below only when known is true,
        // which means it was filled.
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        // Gone on the way: as if it had not been there.
        if (!known) return look;
        look.kind = FileLook::Kind::regular;
        look.identity = FileIdentity{info.dwVolumeSerialNumber,
                                     (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
        // A count of 0 is taken as 1, so an existing file counts at least one name.
        look.link_count = info.nNumberOfLinks == 0 ? 1 : info.nNumberOfLinks;
        // The size is joined from its two halves the same way as the index.
        look.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        look.writable = may_write(path);
    }
    return look;
}

bool may_write(const std::filesystem::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    // Only the read-only attribute decides; the file's access lists are not consulted.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

}  // namespace zanver::platform
