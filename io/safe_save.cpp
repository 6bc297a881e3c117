#include "io/safe_save.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/platform.h"

namespace zanver {

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Symbolic links deeper than this are taken as a loop.
constexpr int max_link_depth = 40;

// The file a name leads to once every symbolic link in its last part is followed; the
// name itself when it is no link. A link that leads nowhere gives the file it would create.
fs::path real_file(fs::path file) {
    std::error_code error;
    for (int depth = 0; depth < max_link_depth; ++depth) {
        if (!fs::is_symlink(fs::symlink_status(file, error))) return file;
        fs::path target = fs::read_symlink(file, error);
        if (error) return file;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

// Writes every byte and flushes it to disk; closing is part of the write.
bool write_to_disk(FilePtr file, std::string_view bytes) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
    const bool flushed = platform::flush_to_disk(file.get());
    return std::fclose(file.release()) == 0 && flushed;
}

enum class Outcome { saved, failed, not_here };

// Through a new file beside the real one: `not_here` when the folder or the system does not
// allow that way, `failed` when writing the new file failed (the old file is untouched).
Outcome save_through_new_file(const fs::path& file, bool exists, std::string_view bytes) {
    std::error_code error;
    if (exists && fs::hard_link_count(file, error) > 1) return Outcome::not_here;  // the other names keep it
    const std::string name = platform::from_fs_path(file);
    std::string temp_name;
    FilePtr temp;
    for (int attempt = 0; attempt < 100 && !temp; ++attempt) {
        temp_name = name + ".~" + std::to_string(attempt) + ".tmp";
        temp.reset(platform::open_file(temp_name, "wbx"));
    }
    if (!temp) return Outcome::not_here;
    const fs::path temp_path = platform::to_fs_path(temp_name);
    const auto drop_temp = [&] {
        temp.reset();
        fs::remove(temp_path, error);
    };
    if (exists) {
        fs::permissions(temp_path, fs::status(file, error).permissions() & fs::perms::mask, error);
        if (error || !platform::take_owner(temp.get(), file)) {
            drop_temp();
            return Outcome::not_here;
        }
    }
    if (!write_to_disk(std::move(temp), bytes)) {
        drop_temp();
        return Outcome::failed;
    }
    fs::rename(temp_path, file, error);
    if (error) {
        drop_temp();
        return Outcome::not_here;
    }
    return Outcome::saved;
}

// In place: the room for the new bytes is set aside first, so a full disk changes nothing.
bool save_in_place(const fs::path& file, bool exists, std::string_view bytes) {
    const std::string name = platform::from_fs_path(file);
    FilePtr out(platform::open_file(name, exists ? "r+b" : "wb"));
    if (!out) return false;
    std::error_code error;
    if (!platform::reserve_space(out.get(), bytes.size())) {
        out.reset();
        if (!exists) fs::remove(file, error);
        return false;
    }
    if (!write_to_disk(std::move(out), bytes)) return false;
    // A shorter content leaves the old one's tail behind it.
    fs::resize_file(file, bytes.size(), error);
    return !error;
}

}  // namespace

void replace_file_bytes(const std::string& name, std::string_view bytes, FileFailure failure) {
    const fs::path file = real_file(platform::to_fs_path(name));
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    const bool exists = fs::exists(status);
    if (exists && (!fs::is_regular_file(status) || !platform::may_write(file))) throw FileError(failure, name);
    switch (save_through_new_file(file, exists, bytes)) {
    case Outcome::saved:
        return;
    case Outcome::failed:
        throw FileError(failure, name);
    case Outcome::not_here:
        break;
    }
    if (!save_in_place(file, exists, bytes)) throw FileError(failure, name);
}

}  // namespace zanver
