#include "platform/folder_reader.h"

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/paths.h"
#include "platform/wide_text.h"

namespace zanver::platform {

namespace fs = std::filesystem;

// A folder is held open by its handle, which lists it with each entry's attributes, file
// number and size, and tells who the folder is; its whole name stays for what is still
// asked by name (links, and names the system may find too long).
struct FolderReader::State {
    HANDLE handle = INVALID_HANDLE_VALUE;
    fs::path path;
    DWORD volume = 0;
};

namespace {

// Whole names this long are refused by the system unless they begin with "\\?\".
constexpr std::size_t longest_plain_path = MAX_PATH - 1;

bool takes_any_length(const fs::path& path) { return path.native().starts_with(L"\\\\?\\"); }

// Opens the folder for listing (links followed); other files, and folders that cannot be
// listed, are not kept open.
void adopt(HANDLE& held, DWORD& volume, fs::path& held_path, fs::path path, std::string& key) {
    const HANDLE handle =
        CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        CloseHandle(handle);
        return;
    }
    // The volume and the folder's number there: one folder reached by several paths (a
    // link, a junction, another case of a name) has one key.
    key.assign(sizeof info.dwVolumeSerialNumber + sizeof info.nFileIndexHigh + sizeof info.nFileIndexLow, '\0');
    std::memcpy(key.data(), &info.dwVolumeSerialNumber, sizeof info.dwVolumeSerialNumber);
    std::memcpy(key.data() + sizeof info.dwVolumeSerialNumber, &info.nFileIndexHigh, sizeof info.nFileIndexHigh);
    std::memcpy(key.data() + sizeof info.dwVolumeSerialNumber + sizeof info.nFileIndexHigh, &info.nFileIndexLow,
                sizeof info.nFileIndexLow);
    held = handle;
    volume = info.dwVolumeSerialNumber;
    held_path = std::move(path);
}

// What the entry at `path` is, asked by its name (links followed).
FolderEntry entry_of(const fs::path& path, std::string name) {
    FolderEntry entry;
    entry.name = std::move(name);
    std::error_code error;
    entry.link = fs::is_symlink(fs::symlink_status(path, error));
    const fs::file_status status = fs::status(path, error);
    if (error) {
        const bool dangling =
            error == std::errc::no_such_file_or_directory || error == std::errc::too_many_symbolic_link_levels;
        entry.kind = dangling ? FolderEntry::Kind::dangling : FolderEntry::Kind::unexamined;
        return entry;
    }
    if (fs::is_directory(status))
        entry.kind = FolderEntry::Kind::folder;
    else if (fs::is_regular_file(status))
        entry.kind = FolderEntry::Kind::regular;
    else
        entry.kind = FolderEntry::Kind::other;
    return entry;
}

}  // namespace

FolderReader::FolderReader(const std::string& path) : state_(std::make_unique<State>()) {
    adopt(state_->handle, state_->volume, state_->path, to_fs_path(path), key_);
}

FolderReader::FolderReader(const FolderReader& parent, const std::string& name, const std::string& path)
    : state_(std::make_unique<State>()) {
    (void)parent;
    (void)name;
    adopt(state_->handle, state_->volume, state_->path, to_fs_path(path), key_);
}

FolderReader::~FolderReader() { close(); }

FolderReader::FolderReader(FolderReader&& other) noexcept
    : state_(std::move(other.state_)), key_(std::move(other.key_)) {}

FolderReader& FolderReader::operator=(FolderReader&& other) noexcept {
    if (this != &other) {
        close();
        state_ = std::move(other.state_);
        key_ = std::move(other.key_);
    }
    return *this;
}

bool FolderReader::is_open() const noexcept { return state_ && state_->handle != INVALID_HANDLE_VALUE; }

void FolderReader::close() noexcept {
    if (is_open()) {
        CloseHandle(state_->handle);
        state_->handle = INVALID_HANDLE_VALUE;
    }
}

FileLook FolderReader::look_at(const std::string& name, std::size_t) const {
    if (!is_open()) return {};
    return platform::look_at(from_fs_path(state_->path / to_fs_path(name)));
}

FolderEntry FolderReader::look(const std::string& name, std::size_t) const {
    const fs::path path = state_->path / to_fs_path(name);
    FolderEntry entry = entry_of(path, name);
    if (entry.kind == FolderEntry::Kind::regular) {
        const FileLook look = platform::look_at(from_fs_path(path));
        if (look.kind == FileLook::Kind::regular) {
            entry.looked_at = true;
            entry.identity = look.identity;
            entry.size = look.size;
        }
    }
    return entry;
}

bool FolderReader::read(std::vector<FolderEntry>& entries, std::size_t,
                        bool (*look_at_name)(std::string_view, const void*), const void* context) {
    entries.clear();
    if (!is_open()) return false;
    const std::size_t prefix_length = (state_->path / L"").native().size();
    const bool any_length = takes_any_length(state_->path);
    constexpr std::size_t buffer_size = 64 * 1024;
    const auto buffer = std::make_unique<LONGLONG[]>(buffer_size / sizeof(LONGLONG));
    FILE_INFO_BY_HANDLE_CLASS next = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(state_->handle, next, buffer.get(), buffer_size)) {
        next = FileIdBothDirectoryInfo;
        const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.get());
        for (;;) {
            const auto* found = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes);
            const std::wstring_view wide(found->FileName, found->FileNameLength / sizeof(WCHAR));
            if (wide != L"." && wide != L"..") {
                std::string name = utf8_from_wide(wide);
                const bool wanted = look_at_name(name, context);
                // Links, and names the system may refuse as too long, are asked of by name,
                // so that they answer as any look at them does.
                if ((found->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
                    (!any_length && prefix_length + wide.size() > longest_plain_path)) {
                    entries.push_back(wanted ? look(name, 0) : entry_of(state_->path / wide, std::move(name)));
                } else {
                    FolderEntry entry;
                    entry.name = std::move(name);
                    if ((found->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                        entry.kind = FolderEntry::Kind::folder;
                    } else {
                        entry.kind = FolderEntry::Kind::regular;
                        if (wanted) {
                            entry.looked_at = true;
                            entry.identity =
                                FileIdentity{state_->volume, static_cast<std::uint64_t>(found->FileId.QuadPart)};
                            entry.size = static_cast<std::uint64_t>(found->EndOfFile.QuadPart);
                        }
                    }
                    entries.push_back(std::move(entry));
                }
            }
            if (found->NextEntryOffset == 0) break;
            bytes += found->NextEntryOffset;
        }
    }
    // A folder with no entries at all, not even "." (a drive's top folder), has none to list.
    const DWORD error = GetLastError();
    return error == ERROR_NO_MORE_FILES || (error == ERROR_FILE_NOT_FOUND && next == FileIdBothDirectoryRestartInfo);
}

}  // namespace zanver::platform
