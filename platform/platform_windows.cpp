/*
 * Fills the same platform interface with Win32 and C runtime calls. Names travel as UTF-8 and
 * become wide paths through to_fs_path. Device names such as "nul" are refused before any open. A
 * file is known by its volume serial number and file index. Staging files are created by name with
 * delete-on-close. Unnamed files, folder handles, owner copying and attribute copying either
 * report that they are not available or succeed doing nothing. Stop events are held by one console
 * control handler shared by all StopSignalsHeld.
 */
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include "core/text_ops.h"
#include "platform/platform.h"

namespace zanver::platform {

std::string with_trailing_separator(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != folder_separator) folder += folder_separator;
    return folder;
}

// The first call asks the size, terminator included; a size of 1 or less (an empty text or a
// failure) gives "". L"ab" gives 3, and after pop_back "ab".
std::string utf8_from_wide(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    bytes.pop_back();  // the terminating zero
    return bytes;
}

std::string command_line() {
    return utf8_from_wide(GetCommandLineW());
}

// Does nothing on this side.
void prefer_large_pages(void* data, std::size_t bytes) noexcept {
    (void)data;
    (void)bytes;
}

std::filesystem::path to_fs_path(const std::string& name) {
    // Going through u8string treats the bytes as UTF-8, so non-ASCII names are not converted
    // through the ANSI code page.
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string from_fs_path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A name Windows takes as a device in any folder and with any extension ("con", "nul",
// "aux.ipp", "COM1.txt"): reading one can wait forever for input, writing one leaves no file.
bool is_device_name(const std::string& name) {
    // "nul:", "NUL .", "con::" name the device as "nul" does: trailing colons, dots and
    // spaces are dropped first.
    std::string_view whole(name);
    while (!whole.empty() && (whole.back() == ':' || whole.back() == ' ' || whole.back() == '.'))
        whole.remove_suffix(1);
    // With no separator, npos + 1 wraps to 0, the start of the name; in "dir\COM1.txt", start
    // lands after the backslash, dot at ".txt", and base becomes "com1".
    const std::size_t start = whole.find_last_of("\\/:") + 1;
    const std::size_t dot = whole.find('.', start);
    std::string base =
        text::lower_case(std::string(whole.substr(start, dot == std::string_view::npos ? dot : dot - start)));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    if (base == "con" || base == "prn" || base == "aux" || base == "nul" || base == "conin$" || base == "conout$")
        return true;
    // Only COM1 to COM9 and LPT1 to LPT9; "com0" and "com10" are ordinary names.
    return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) && base[3] >= '1' &&
           base[3] <= '9';
}

std::FILE* open_file(const std::string& name, const char* mode) {
    // A device name is answered as if no file were there.
    if (is_device_name(name)) {
        errno = ENOENT;
        return nullptr;
    }
    // The mode letters are ASCII and are widened one char at a time.
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(to_fs_path(name).c_str(), wide_mode.c_str());
}

namespace {

std::optional<FileIdentity> identity_of_handle(HANDLE handle) {
    // FILE_TYPE_DISK rules out consoles and pipes; folders are ruled out after the information is
    // read.
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) return std::nullopt;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

std::optional<FileIdentity> regular_file_identity(std::FILE* file) {
    // Turns the C runtime descriptor into the system handle it wraps.
    return identity_of_handle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))));
}

std::optional<FileIdentity> regular_file_identity(const std::string& name) {
    // Opened for no access at all, only to ask who the file is; symbolic links are followed.
    const HANDLE handle = CreateFileW(to_fs_path(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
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
    OpenFileFacts facts{regular_file_identity(file), std::nullopt};
    // The size is asked only once the file is known to be a regular disk file.
    if (facts.identity) facts.size = regular_file_size(file);
    return facts;
}

FileLook look_at(const std::string& name) {
    FileLook look;
    const std::filesystem::path path = to_fs_path(name);
    std::error_code error;
    look.through_link = std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
    // status follows links; error is checked after this call only, so a failed symlink_status
    // alone does not end the look.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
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
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        // Gone on the way: as if it had not been there.
        if (!known) return look;
        look.kind = FileLook::Kind::regular;
        look.identity = FileIdentity{info.dwVolumeSerialNumber,
                                     (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
        // A count of 0 is taken as 1.
        look.link_count = info.nNumberOfLinks == 0 ? 1 : info.nNumberOfLinks;
        look.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        // Writability comes only from the read-only attribute.
        look.writable = may_write(path);
    }
    return look;
}

bool truncate_to_empty(std::FILE* file) { return truncate_to(file, 0); }

bool truncate_to(std::FILE* file, std::uint64_t size) {
    // _chsize_s can also lengthen the file, filling it with zeros.
    return std::fflush(file) == 0 && _chsize_s(_fileno(file), static_cast<__int64>(size)) == 0;
}

std::FILE* open_regular_file(const std::string& name) {
    std::FILE* file = open_file(name, "rb");
    // A pipe, console or folder is closed again and reported as EINVAL.
    if (file != nullptr && !regular_file_identity(file)) {
        std::fclose(file);
        errno = EINVAL;
        return nullptr;
    }
    return file;
}

std::FILE* create_new_file(const std::string& name, bool& already_exists) {
    already_exists = false;
    // Refused before any open, with already_exists left false.
    if (is_device_name(name)) return nullptr;
    // _O_NOINHERIT keeps the descriptor from child processes; _S_IWRITE makes a file that is not
    // read-only.
    const int descriptor = _wopen(to_fs_path(name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                  _S_IREAD | _S_IWRITE);
    if (descriptor < 0) {
        already_exists = errno == EEXIST;
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "wb");
    if (file == nullptr) {
        _close(descriptor);
        // Removes the file just made, so a failed call leaves no name behind.
        _wunlink(to_fs_path(name).c_str());
    }
    return file;
}

std::FILE* create_staging_file() {
    // tmpfile() makes its file in the drive's root, which Windows mostly refuses.
    std::wstring folder(MAX_PATH + 1, L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    // A length beyond the buffer is the size it would need, so the path is refused.
    if (length == 0 || length > folder.size()) return nullptr;
    folder.resize(length);
    // Shared by all threads, so two calls within one tick still make different names.
    static std::atomic<unsigned> made{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = folder + L"zanver-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(made.fetch_add(1)) + L"-" + std::to_wstring(GetTickCount()) + L".tmp";
        // CREATE_NEW fails on an existing name and the next attempt takes a new count; no sharing,
        // and the file is deleted when its last handle closes.
        const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return nullptr;
        }
        // The descriptor now owns the handle, and _close on the next failure closes it too.
        const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
        if (descriptor < 0) {
            CloseHandle(handle);
            return nullptr;
        }
        std::FILE* file = _fdopen(descriptor, "w+b");
        if (file == nullptr) _close(descriptor);
        return file;
    }
    return nullptr;
}

std::FILE* create_unnamed_file(const std::string& folder) {
    // A file is made with its name on Windows.
    (void)folder;
    return nullptr;
}

// Always fails, as create_unnamed_file never makes a file to name.
bool link_unnamed_file(std::FILE* file, const std::string& name, bool& already_exists) {
    (void)file;
    (void)name;
    already_exists = false;
    return false;
}

bool rename_over(const std::string& from, const std::string& to) {
    // An existing target is replaced, and the call returns only once the move is flushed to disk.
    return MoveFileExW(to_fs_path(from).c_str(), to_fs_path(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
// Only the read-only attribute is looked at, not access rights.
bool may_write(const std::filesystem::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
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
    // Asks the file system to set aside size bytes for the file.
    if (SetFileInformationByHandle(handle, FileAllocationInfo, &allocation, sizeof allocation)) return Room::reserved;
    const DWORD error = GetLastError();
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL || error == ERROR_NOT_ENOUGH_QUOTA)
        return Room::no_room;
    return Room::cannot_reserve;
}

std::intptr_t open_folder(const std::string& folder) {
    (void)folder;
    // No folder handles here: -1 makes close_folder do nothing and remove_in_folder return false.
    return -1;
}

void close_folder(std::intptr_t folder) noexcept { (void)folder; }

bool remove_in_folder(std::intptr_t folder, const std::string& name) noexcept {
    (void)folder;
    (void)name;
    return false;
}

std::string temporary_folder() {
    std::wstring folder(MAX_PATH + 1, L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    // A failure gives an empty string; on success the path already ends in a backslash.
    if (length == 0 || length > folder.size()) return {};
    folder.resize(length);
    return with_trailing_separator(utf8_from_wide(folder.c_str()));
}

bool flush_folder(const std::string& folder) {
    // A folder's names reach the disk with the file written through (MoveFileEx).
    (void)folder;
    return true;
}

namespace {

// Live StopSignalsHeld; the handler acts only while it is above zero.
std::atomic<int> holders{0};
// Holds event + 1, so CTRL_C_EVENT, whose value is 0, stays apart from 0 meaning nothing noted.
std::atomic<DWORD> noted_event{0};
// The handler is registered once and never removed.
std::atomic<bool> handler_added{false};

BOOL WINAPI note_stop_event(DWORD event) {
    // FALSE passes the event on to the next handler, so events outside a hold, or close and logoff
    // events, act as they would without it.
    if (holders.load() == 0 || (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)) return FALSE;
    noted_event.store(event + 1);
    return TRUE;
}

}  // namespace

StopSignalsHeld::StopSignalsHeld() {
    // exchange lets only the first constructor register, even when two run at once.
    if (!handler_added.exchange(true)) SetConsoleCtrlHandler(note_stop_event, TRUE);
    holders.fetch_add(1);
}

StopSignalsHeld::~StopSignalsHeld() {
    // fetch_sub returns the old count; 1 means this was the last holder.
    if (holders.fetch_sub(1) != 1) return;
    // Ended as Ctrl+C ends a console program.
    if (noted_event.exchange(0) != 0) ExitProcess(STATUS_CONTROL_C_EXIT);
}

void ignore_file_size_signal() noexcept {}

bool mark_modified(std::FILE* file) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE) return false;
    SYSTEMTIME now;
    // The current UTC time becomes the modification time only; creation and access times are left
    // as they are.
    GetSystemTime(&now);
    FILETIME time;
    // Refused to a handle opened only for reading.
    return SystemTimeToFileTime(&now, &time) && SetFileTime(handle, nullptr, nullptr, &time) != 0;
}

bool lock_exclusively(std::FILE* file) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE) return false;
    // The whole of any length the file may reach; the lock goes with the handle.
    OVERLAPPED from_start{};
    // Locks from offset 0 for MAXDWORD:MAXDWORD bytes and waits until the lock is granted, as no
    // fail-immediately flag is given.
    return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &from_start) != 0;
}

bool flush_to_disk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
    // _commit writes the file's buffers through to disk.
    return _commit(_fileno(file)) == 0;
}

std::string executable_folder() {
    std::filesystem::path exe;
    // 32768 wide characters is the longest path Windows allows.
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // A failed call returns 0 and leaves an empty path.
    buffer.resize(length);
    exe = buffer;
    return with_trailing_separator(from_fs_path(exe.parent_path()));
}

}  // namespace zanver::platform
