#include "platform/folder_reader.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/paths.h"

namespace zanver::platform {

namespace fs = std::filesystem;

// The system lists a folder with each entry's attributes already; a folder is named by
// its whole path each time.
struct FolderReader::State {
    fs::path path;
    bool open = false;
};

namespace {

void adopt(fs::path& held, bool& open, fs::path path, std::string& key) {
    std::error_code error;
    if (!fs::is_directory(path, error)) return;
    fs::path identity = fs::canonical(path, error);
    if (error) identity = fs::absolute(path, error);
    key = from_fs_path(identity);
    held = std::move(path);
    open = true;
}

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
    adopt(state_->path, state_->open, to_fs_path(path), key_);
}

FolderReader::FolderReader(const FolderReader& parent, const std::string& name, const std::string& path)
    : state_(std::make_unique<State>()) {
    (void)parent;
    (void)name;
    adopt(state_->path, state_->open, to_fs_path(path), key_);
}

FolderReader::~FolderReader() = default;
FolderReader::FolderReader(FolderReader&& other) noexcept = default;
FolderReader& FolderReader::operator=(FolderReader&& other) noexcept = default;

bool FolderReader::is_open() const noexcept { return state_ && state_->open; }

void FolderReader::close() noexcept {}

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
    std::error_code error;
    fs::directory_iterator found(state_->path, error);
    for (; !error && found != fs::directory_iterator(); found.increment(error)) {
        const std::string name = from_fs_path(found->path().filename());
        FolderEntry entry = look_at_name(name, context) ? look(name, 0) : entry_of(found->path(), name);
        entries.push_back(std::move(entry));
    }
    return !error;
}

}  // namespace zanver::platform
