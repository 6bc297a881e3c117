#pragma once
// One folder of a tree being walked: opened relative to the folder it was found in, its
// entries listed with the types the folder itself records, and only the entries that need
// it looked at further, so that a walk costs about one look per folder however deep.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_identity.h"

namespace zanver::platform {

struct FolderEntry {
    enum class Kind : std::uint8_t {
        folder,      // a folder, or a link to one
        regular,     // an ordinary file, or a link to one
        other,       // a pipe, a device, a socket: never a source
        dangling,    // a link that leads nowhere (or to a loop of links)
        unexamined,  // could not be looked at: a folder that cannot be entered, a path too long
    };
    std::string name;
    Kind kind = Kind::other;
    // Whether the entry itself is a symbolic link.
    bool link = false;
    // For a regular entry that was looked at (see FolderReader::read): who the file is, and
    // its size.
    bool looked_at = false;
    FileIdentity identity;
    std::uint64_t size = 0;
};

class FolderReader {
public:
    // The folder at `path`; not open when it cannot be opened.
    explicit FolderReader(const std::string& path);
    // The folder `name` inside `parent` (links followed), whose whole name is `path`.
    FolderReader(const FolderReader& parent, const std::string& name, const std::string& path);
    ~FolderReader();
    FolderReader(FolderReader&& other) noexcept;
    FolderReader& operator=(FolderReader&& other) noexcept;
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool is_open() const noexcept;
    // Gives the system's handle back; a folder opened from this one needs it open.
    void close() noexcept;
    // Tells folders reached by several paths apart (links): equal for one folder.
    const std::string& key() const noexcept { return key_; }

    // Every entry but "." and "..", in the order the system lists them; false when the folder
    // cannot be listed. An entry is looked at (links followed) when it is a link, when the
    // folder does not say what it is, and when `look_at_name` says so of its name.
    // `path_length` is the length of the folder's whole name with its separator: a longer
    // name than the system takes is unexamined, as the system would answer for it.
    bool read(std::vector<FolderEntry>& entries, std::size_t path_length,
              bool (*look_at_name)(std::string_view, const void*), const void* context);

    // One look at the entry `name` (links followed), as read() would give it when looked at.
    FolderEntry look(const std::string& name, std::size_t path_length) const;
    // What look_at() tells of the entry `name`, for writing over it: nothing there where it
    // cannot be looked at (see read()).
    FileLook look_at(const std::string& name, std::size_t path_length) const;

private:
    struct State;
    std::unique_ptr<State> state_;
    std::string key_;
};

}  // namespace zanver::platform
