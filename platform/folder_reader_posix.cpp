#include "platform/folder_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include "platform/file_look_posix.h"

namespace zanver::platform {

struct FolderReader::State {
    int fd = -1;
    // The folder answered a look at itself: entries inside can be looked at.
    bool searchable = false;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        if (fd >= 0) ::close(fd);
    }
};

namespace {

// The longest whole name the system takes, without its terminating zero.
constexpr std::size_t longest_path = PATH_MAX - 1;

std::string key_of(const struct stat& info) {
    std::string key(sizeof info.st_dev + sizeof info.st_ino, '\0');
    std::memcpy(key.data(), &info.st_dev, sizeof info.st_dev);
    std::memcpy(key.data() + sizeof info.st_dev, &info.st_ino, sizeof info.st_ino);
    return key;
}

// Takes over an opened folder's handle (closed again when the folder cannot be looked at).
void adopt(int fd, int& held, bool& searchable, std::string& key) {
    held = fd;
    if (fd < 0) return;
    // A look at "." goes through the folder as a look at any entry does, so it fails, as
    // theirs would, where the folder can be listed but not entered.
    struct stat info {};
    if (::fstatat(fd, ".", &info, 0) == 0) {
        searchable = true;
    } else if (::fstat(fd, &info) != 0) {
        ::close(fd);
        held = -1;
        return;
    }
    key = key_of(info);
}

}  // namespace

FolderReader::FolderReader(const std::string& path) : state_(std::make_unique<State>()) {
    const int fd = path.size() > longest_path ? -1 : ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    adopt(fd, state_->fd, state_->searchable, key_);
}

FolderReader::FolderReader(const FolderReader& parent, const std::string& name, const std::string& path)
    : state_(std::make_unique<State>()) {
    int fd = -1;
    if (path.size() <= longest_path && parent.is_open())
        fd = ::openat(parent.state_->fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    adopt(fd, state_->fd, state_->searchable, key_);
}

// The state closes the folder when it goes, so a reader moved over or ended closes its own.
FolderReader::~FolderReader() = default;
FolderReader::FolderReader(FolderReader&& other) noexcept = default;
FolderReader& FolderReader::operator=(FolderReader&& other) noexcept = default;

bool FolderReader::is_open() const noexcept { return state_ && state_->fd >= 0; }

void FolderReader::close() noexcept {
    if (is_open()) {
        ::close(state_->fd);
        state_->fd = -1;
    }
}

FolderEntry FolderReader::look(const std::string& name, std::size_t path_length) const {
    FolderEntry entry;
    entry.name = name;
    entry.kind = FolderEntry::Kind::unexamined;
    if (!is_open() || !state_->searchable || path_length + name.size() > longest_path) return entry;
    struct stat info {};
    if (::fstatat(state_->fd, name.c_str(), &info, 0) != 0) {
        if (errno == ENOENT || errno == ELOOP) entry.kind = FolderEntry::Kind::dangling;
        return entry;
    }
    if (S_ISDIR(info.st_mode)) {
        entry.kind = FolderEntry::Kind::folder;
    } else if (S_ISREG(info.st_mode)) {
        entry.kind = FolderEntry::Kind::regular;
        entry.looked_at = true;
        entry.identity = FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
        entry.size = static_cast<std::uint64_t>(info.st_size);
    } else {
        entry.kind = FolderEntry::Kind::other;
    }
    return entry;
}

FileLook FolderReader::look_at(const std::string& name, std::size_t path_length) const {
    if (!is_open() || !state_->searchable || path_length + name.size() > longest_path) return {};
    return platform::look_at(state_->fd, name.c_str());
}

bool FolderReader::read(std::vector<FolderEntry>& entries, std::size_t path_length,
                        bool (*look_at_name)(std::string_view, const void*), const void* context) {
    entries.clear();
    if (!is_open()) return false;
    // The listing takes a copy of the handle, so this one stays for opening the folders inside.
    const int listing_fd = ::dup(state_->fd);
    DIR* listing = listing_fd < 0 ? nullptr : ::fdopendir(listing_fd);
    if (listing == nullptr) {
        if (listing_fd >= 0) ::close(listing_fd);
        return false;
    }
    ::rewinddir(listing);
    errno = 0;
    while (const dirent* found = ::readdir(listing)) {
        const std::string_view name(found->d_name);
        if (name == "." || name == "..") continue;
        FolderEntry entry;
        entry.name = std::string(name);
        const bool too_long = path_length + name.size() > longest_path;
        const bool wanted = look_at_name(name, context);
        if (!state_->searchable || too_long) {
            entry.kind = FolderEntry::Kind::unexamined;
        } else {
            switch (found->d_type) {
            case DT_DIR: entry.kind = FolderEntry::Kind::folder; break;
            case DT_REG:
                entry.kind = FolderEntry::Kind::regular;
                if (wanted) entry = look(entry.name, path_length);
                break;
            case DT_LNK:
            case DT_UNKNOWN:
                entry = look(entry.name, path_length);
                entry.link = found->d_type == DT_LNK;
                break;
            default: entry.kind = FolderEntry::Kind::other; break;
            }
        }
        entries.push_back(std::move(entry));
        errno = 0;
    }
    const bool complete = errno == 0;
    ::closedir(listing);
    return complete;
}

}  // namespace zanver::platform
