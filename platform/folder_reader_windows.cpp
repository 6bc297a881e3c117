#include "platform/folder_reader.h"

#include <windows.h>
#include <winternl.h>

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
namespace {

// FileIdInfo (Windows 8 on) and its answer, which the headers show only to programs built
// for Windows 8 and later; older systems refuse the question.
constexpr auto file_id_info = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);
struct FileIdAnswer {
    ULONGLONG VolumeSerialNumber;
    unsigned char FileId[16];
};

// Who an open folder is, and the volume serial number its files are known by.
struct Who {
    std::string key;
    DWORD volume = 0;
    // The volume as the folder's file id tells it, when the system tells one.
    ULONGLONG id_volume = 0;
    bool id_known = false;
};

}  // namespace

struct FolderReader::State {
    HANDLE handle = INVALID_HANDLE_VALUE;
    fs::path path;
    Who who;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};

namespace {

// Whole names this long are refused by the system unless they begin with "\\?\".
constexpr std::size_t longest_plain_path = MAX_PATH - 1;

bool takes_any_length(const fs::path& path) { return path.native().starts_with(L"\\\\?\\"); }

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The folder by its whole name, for listing (links followed).
HANDLE open_folder(const fs::path& path) {
    return CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, share_all, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                       nullptr);
}

// The folder `name` inside the open folder `parent`, as CreateFileW would open it by its
// whole name, with no look at the folders on the way.
HANDLE open_folder(HANDLE parent, const std::wstring& name) {
    if (name.empty() || name.size() * sizeof(WCHAR) > 0xFFFF) return INVALID_HANDLE_VALUE;
    UNICODE_STRING relative;
    relative.Buffer = const_cast<PWSTR>(name.c_str());
    relative.Length = static_cast<USHORT>(name.size() * sizeof(WCHAR));
    relative.MaximumLength = relative.Length;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &relative, OBJ_CASE_INSENSITIVE, parent, nullptr);
    IO_STATUS_BLOCK status;
    HANDLE handle = INVALID_HANDLE_VALUE;
    const NTSTATUS opened = NtCreateFile(
        &handle, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE, &attributes, &status, nullptr, 0, share_all,
        FILE_OPEN, FILE_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT, nullptr, 0);
    return opened >= 0 ? handle : INVALID_HANDLE_VALUE;
}

// Takes over an opened folder's handle, unless it is no folder or cannot be told apart.
// The folder's file id (FileIdInfo) is asked first: the system answers it from the file
// itself, while the older call names the folder too. A folder on the volume of the one it
// was found in has its volume's serial number.
bool adopt(HANDLE handle, const Who* parent, Who& who) {
    if (handle == INVALID_HANDLE_VALUE) return false;
    FILE_BASIC_INFO basic;
    FileIdAnswer id;
    bool known = GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) &&
                 (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    who.id_known = known && GetFileInformationByHandleEx(handle, file_id_info, &id, sizeof id);
    if (who.id_known) {
        who.id_volume = id.VolumeSerialNumber;
        who.key.assign(1 + sizeof id.VolumeSerialNumber + sizeof id.FileId, 'i');
        std::memcpy(who.key.data() + 1, &id.VolumeSerialNumber, sizeof id.VolumeSerialNumber);
        std::memcpy(who.key.data() + 1 + sizeof id.VolumeSerialNumber, &id.FileId, sizeof id.FileId);
    }
    if (known && who.id_known && parent != nullptr && parent->id_known && parent->id_volume == who.id_volume) {
        who.volume = parent->volume;
    } else if (known) {
        BY_HANDLE_FILE_INFORMATION info;
        known = GetFileInformationByHandle(handle, &info) != 0;
        if (known) {
            who.volume = info.dwVolumeSerialNumber;
            if (!who.id_known) {
                // The volume and the folder's number there.
                who.key.assign(1 + sizeof info.dwVolumeSerialNumber + 2 * sizeof(DWORD), 'n');
                std::memcpy(who.key.data() + 1, &info.dwVolumeSerialNumber, sizeof info.dwVolumeSerialNumber);
                std::memcpy(who.key.data() + 1 + sizeof info.dwVolumeSerialNumber, &info.nFileIndexHigh, sizeof(DWORD));
                std::memcpy(who.key.data() + 1 + sizeof info.dwVolumeSerialNumber + sizeof(DWORD), &info.nFileIndexLow,
                            sizeof(DWORD));
            }
        }
    }
    if (!known) {
        CloseHandle(handle);
        who = Who{};
    }
    return known;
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
    fs::path whole = to_fs_path(path);
    const HANDLE handle = open_folder(whole);
    if (adopt(handle, nullptr, state_->who)) {
        state_->handle = handle;
        state_->path = std::move(whole);
        key_ = state_->who.key;
    }
}

FolderReader::FolderReader(const FolderReader& parent, const std::string& name, const std::string& path)
    : state_(std::make_unique<State>()) {
    fs::path whole = to_fs_path(path);
    // A folder named with "\\?\" is opened inside its parent's handle, so that however deep
    // it lies, opening it costs what opening a folder at the top does. Other names go
    // through the system whole, which refuses them past its path length.
    const HANDLE handle = parent.is_open() && takes_any_length(parent.state_->path)
                              ? open_folder(parent.state_->handle, to_fs_path(name).native())
                              : open_folder(whole);
    if (adopt(handle, parent.is_open() ? &parent.state_->who : nullptr, state_->who)) {
        state_->handle = handle;
        state_->path = std::move(whole);
        key_ = state_->who.key;
    }
}

// The state closes the folder when it goes, so a reader moved over or ended closes its own.
FolderReader::~FolderReader() = default;
FolderReader::FolderReader(FolderReader&& other) noexcept = default;
FolderReader& FolderReader::operator=(FolderReader&& other) noexcept = default;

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
                                FileIdentity{state_->who.volume, static_cast<std::uint64_t>(found->FileId.QuadPart)};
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
