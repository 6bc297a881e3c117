#include "platform/file_replacement.h"

#include <windows.h>
#include <io.h>

#include <cstdio>

#include "platform/paths.h"

namespace zanver::platform {

bool truncate_to_empty(std::FILE* file) { return truncate_to(file, 0); }

bool truncate_to(std::FILE* file, std::uint64_t size) {
    return std::fflush(file) == 0 && _chsize_s(_fileno(file), static_cast<__int64>(size)) == 0;
}

std::FILE* create_unnamed_file(const std::string& folder) {
    // A file is made with its name on Windows.
    (void)folder;
    return nullptr;
}

bool link_unnamed_file(std::FILE* file, const std::string& name, bool& already_exists) {
    (void)file;
    (void)name;
    already_exists = false;
    return false;
}

bool rename_over(const std::string& from, const std::string& to) {
    return MoveFileExW(to_fs_path(from).c_str(), to_fs_path(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool take_mode_and_owner(std::FILE* file, const FileLook& like) {
    (void)file;
    // Only the read-only attribute is kept on Windows, and an output to replace is never
    // read-only; there is no owner to keep.
    (void)like;
    return true;
}

bool take_extended_attributes(std::FILE* file, const std::string& from) {
    // A replaced file's security comes from its folder, as a new file's does.
    (void)file;
    (void)from;
    return true;
}

Room reserve_space(std::FILE* file, std::uint64_t size) {
    if (size == 0) return Room::reserved;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE) return Room::cannot_reserve;
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
    if (SetFileInformationByHandle(handle, FileAllocationInfo, &allocation, sizeof allocation)) return Room::reserved;
    const DWORD error = GetLastError();
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL || error == ERROR_NOT_ENOUGH_QUOTA)
        return Room::no_room;
    return Room::cannot_reserve;
}

std::intptr_t open_folder(const std::string& folder) {
    (void)folder;
    return -1;
}

void close_folder(std::intptr_t folder) noexcept { (void)folder; }

bool remove_in_folder(std::intptr_t folder, const std::string& name) noexcept {
    (void)folder;
    (void)name;
    return false;
}

bool flush_folder(const std::string& folder) {
    // A folder's names reach the disk with the file written through (MoveFileEx).
    (void)folder;
    return true;
}

bool mark_modified(std::FILE* file) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE) return false;
    SYSTEMTIME now;
    GetSystemTime(&now);
    FILETIME time;
    // Refused to a handle opened only for reading.
    return SystemTimeToFileTime(&now, &time) && SetFileTime(handle, nullptr, nullptr, &time) != 0;
}

bool flush_to_disk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
    return _commit(_fileno(file)) == 0;
}

}  // namespace zanver::platform
