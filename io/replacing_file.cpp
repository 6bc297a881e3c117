#include "io/replacing_file.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "io/in_place_copy.h"
#include "io/replacement_names.h"
#include "platform/file_identity.h"
#include "platform/file_replacement.h"
#include "platform/open_files.h"
#include "platform/paths.h"
#include "platform/staging_file.h"

namespace zanver {

namespace fs = std::filesystem;

namespace replacement {

// The file being replaced, as each way of writing it sees it. The way a file is written
// by takes it over (the opening calls below move it in only once they succeed).
struct Target {
    ReplacingFileCalls calls;
    const std::string* name;  // as the caller named it, for messages (the ReplacingFile's own)
    std::string file;         // the real file, every symbolic link followed
    platform::FileLook look;  // the real file when the writing began (Kind::none: there was none)
    FileRole role;
    FileFailure open_failure;
};

// One way of writing the new bytes and putting them in place. Destroying it before its
// commit() abandons the new bytes: nothing of them is left.
class Way {
public:
    virtual ~Way() = default;

    // False when the bytes do not all go out.
    virtual bool write(std::string_view bytes) = 0;
    // Puts the new bytes in place; false when that fails (the old file then as it was).
    virtual bool commit() = 0;
};

namespace {

// Symbolic links deeper than this are taken as a loop.
constexpr int max_link_depth = 40;

// The file a name leads to once every symbolic link in its last part is followed; the
// name itself when it is no link. A link that leads nowhere gives the file it would create;
// a loop of links, or one that cannot be read, gives none.
std::optional<fs::path> real_file(fs::path file) {
    std::error_code error;
    for (int depth = 0; depth < max_link_depth; ++depth) {
        const fs::file_status status = fs::symlink_status(file, error);
        if (error && error != std::errc::no_such_file_or_directory) return std::nullopt;
        if (!fs::is_symlink(status)) return file;
        fs::path target = fs::read_symlink(file, error);
        if (error) return std::nullopt;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return std::nullopt;
}

// A way whose new bytes go to an open file as they come: every way but Unchanged.
class FileWay : public Way {
public:
    FileWay(const FileWay&) = delete;
    FileWay& operator=(const FileWay&) = delete;

    bool write(std::string_view bytes) final {
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return false;
        written_ += bytes.size();
        return true;
    }

protected:
    explicit FileWay(std::FILE* file) : file_(file) {
        // The bytes come in whole blocks already: no second buffer in between.
        std::setvbuf(file_, nullptr, _IONBF, 0);
    }
    ~FileWay() override { close(); }
    void close() noexcept {
        if (file_ != nullptr) std::fclose(std::exchange(file_, nullptr));
    }

    std::FILE* file_;
    std::uint64_t written_ = 0;
};

// A pipe or a device (an output's): the bytes go to it as they come.
class Direct final : public FileWay {
public:
    explicit Direct(std::FILE* file) : FileWay(file) {}
    bool commit() override { return close_checked(file_); }
};

// A new file beside the real one, with the old file's permissions and owner, renamed over
// it by commit(); where the rename is refused its bytes are copied over the old ones.
class Beside final : public FileWay {
public:
    // The new file, taking the permissions, owner and extended attributes (an ACL, a
    // security label) of the file `like` where that exists; none where the folder takes
    // no new file or the new one cannot take them (the old file is then written in place,
    // so it keeps them).
    static std::unique_ptr<Beside> open(Target& target, platform::FileLook like) {
        const std::intptr_t folder = platform::open_folder(std::string(folder_of(target.file)));
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = temporary_name(target.file);
            bool taken = false;
            if (std::FILE* file = target.calls.create_new_file(name, taken)) {
                const bool like_it = !like.exists() || (platform::take_mode_and_owner(file, like) &&
                                                        platform::take_extended_attributes(file, target.file));
                // Where it is not, the new file goes again (with the way), and the target
                // stays for the next way to be tried.
                std::unique_ptr<Beside> beside(
                    new Beside(file, like_it ? std::move(target) : Target(target), std::move(name), folder));
                return like_it ? std::move(beside) : nullptr;
            }
            if (!taken) break;
        }
        platform::close_folder(folder);
        return nullptr;
    }
    ~Beside() override {
        close();
        remove_new_file();
        platform::close_folder(folder_);
    }

    // The new file takes the first `size` bytes of `from`, in place of any written.
    bool take_bytes_of(std::FILE* from, std::uint64_t size) {
        written_ = size;
        return copy_bytes(from, file_, size);
    }

    bool commit() override {
        bool ok = std::fflush(file_) == 0;
        if (ok && target_.role == FileRole::kept) ok = platform::flush_to_disk(file_);
        ok = close_checked(file_) && ok;
        if (ok && !target_.calls.rename_over(name_, target_.file)) {
            // The folder would not let the new file take the old one's place (a file of
            // another user's in a shared folder, say): its bytes go over the old ones instead.
            std::FILE* from = platform::open_file(name_, "rb");
            ok = from != nullptr && copy_in_place(target_.file, from, written_, target_.look.exists(), target_.calls);
            if (from != nullptr) std::fclose(from);
        } else if (ok) {
            name_.clear();
        }
        return ok;
    }

private:
    Beside(std::FILE* file, Target target, std::string name, std::intptr_t folder)
        : FileWay(file), target_(std::move(target)), name_(std::move(name)), folder_(folder) {}

    void remove_new_file() noexcept {
        if (name_.empty()) return;
        // By the folder's handle first: the folder may have been moved meanwhile.
        if (!platform::remove_in_folder(folder_, name_.substr(folder_of(name_).size()))) {
            std::error_code error;
            fs::remove(platform::to_fs_path(name_), error);
        }
    }

    Target target_;
    std::string name_;  // the new file's, while it has one
    // The new file's folder, open, so the new file goes even if the folder is moved.
    std::intptr_t folder_;
};

// A new output: a file in the output's folder with no name at all, which commit() names,
// so a killed program leaves nothing.
class Unnamed final : public FileWay {
public:
    static std::unique_ptr<Unnamed> open(Target& target) {
        std::FILE* file = target.calls.create_unnamed_file(std::string(folder_of(target.file)));
        return file != nullptr ? std::unique_ptr<Unnamed>(new Unnamed(file, std::move(target))) : nullptr;
    }

    bool commit() override {
        if (std::fflush(file_) != 0) return false;
        bool taken = false;
        if (target_.calls.link_unnamed_file(file_, target_.file, taken)) return true;
        // The output was made meanwhile (another run writing it), or the system gives the
        // file no name: a copy of it beside the output is renamed into place.
        std::unique_ptr<Beside> beside = Beside::open(target_, platform::FileLook{});
        const bool copied = beside != nullptr && beside->take_bytes_of(file_, written_);
        close();
        return copied && beside->commit();
    }

private:
    Unnamed(std::FILE* file, Target target) : FileWay(file), target_(std::move(target)) {}

    Target target_;
};

// A file whose folder takes no new file, whose owner cannot be kept, that has further hard
// links: the bytes wait in a file of the system's temporary folder, which goes away by
// itself however the program ends, and commit() copies them over the file's own.
class InPlace final : public FileWay {
public:
    // `target` exists.
    static std::unique_ptr<InPlace> open(Target& target) {
        // The real file must take the bytes later.
        std::FILE* probe = platform::open_file(target.file, "r+b");
        if (probe == nullptr) return nullptr;
        std::fclose(probe);
        std::FILE* staged = platform::create_staging_file();
        return staged != nullptr ? std::unique_ptr<InPlace>(new InPlace(staged, std::move(target))) : nullptr;
    }

    bool commit() override {
        return std::fflush(file_) == 0 && copy_in_place(target_.file, file_, written_, true, target_.calls);
    }

private:
    InPlace(std::FILE* file, Target target) : FileWay(file), target_(std::move(target)) {}

    Target target_;
};

// The way a new file is written to (not one unchanged so far), which takes the target
// over; FileError open_failure when none can be.
std::unique_ptr<Way> open_replacement(Target& target) {
    const bool exists = target.look.exists();
    std::unique_ptr<Way> way;
    // A new output starts unnamed, so a killed run leaves nothing at all behind.
    if (!exists && target.role == FileRole::output) way = Unnamed::open(target);
    if (way == nullptr && (!exists || target.look.link_count == 1)) way = Beside::open(target, target.look);
    // The folder takes no new file: where there is no file yet there can be none.
    if (way == nullptr && exists) way = InPlace::open(target);
    if (way == nullptr) throw FileError(target.open_failure, *target.name);
    return way;
}

// An existing output of at most most_kept_bytes: the new bytes wait in memory, and if they
// are the ones it holds already it is left as it is, only marked as written now. Bytes
// that differ are written from memory, by the way a new file is.
class Unchanged final : public Way {
public:
    static constexpr std::size_t most_kept_bytes = std::size_t{1} << 20;

    explicit Unchanged(Target target) : target_(std::move(target)) {}

    bool write(std::string_view bytes) override {
        if (kept_) {
            if (kept_->size() + bytes.size() <= target_.look.size && kept_->size() + bytes.size() <= most_kept_bytes) {
                // Compared with the old bytes once they are all there.
                *kept_ += bytes;
                return true;
            }
            if (!diverge()) return false;
        }
        return replacement_ != nullptr && replacement_->write(bytes);
    }

    bool commit() override {
        if (kept_) {
            if (old_is_new()) return true;
            if (!diverge()) return false;
        }
        return replacement_ != nullptr && replacement_->commit();
    }

private:
    // Whether the old file holds the new bytes, marked as written now if so.
    bool old_is_new() const {
        // Most changed outputs change their length, which tells without reading.
        if (kept_->size() != target_.look.size) return false;
        std::FILE* old = platform::open_file(target_.file, "rb");
        if (old == nullptr) return false;
        std::setvbuf(old, nullptr, _IONBF, 0);
        // One byte more than compared: the file may have grown since it was looked at.
        std::string old_bytes(kept_->size() + 1, '\0');
        const bool same = std::fread(old_bytes.data(), 1, old_bytes.size(), old) == kept_->size() &&
                          !std::ferror(old) && std::string_view(old_bytes).substr(0, kept_->size()) == *kept_ &&
                          platform::mark_modified(old);
        std::fclose(old);
        return same;
    }

    // The replacement opened (FileError open_failure when none can be), taking the bytes so
    // far as they were handed over: the old file may have changed since. False when they
    // do not all go out; the way then takes nothing more.
    bool diverge() {
        const std::string kept = *std::exchange(kept_, std::nullopt);
        replacement_ = open_replacement(target_);
        if (!kept.empty() && !replacement_->write(kept)) {
            replacement_.reset();
            return false;
        }
        return true;
    }

    Target target_;
    std::optional<std::string> kept_{std::in_place};  // the bytes so far, until they differ
    std::unique_ptr<Way> replacement_;
};

// The way for the real file as `target` found it; FileError open_failure when it cannot be
// written at all.
std::unique_ptr<Way> way_for(Target target) {
    const platform::FileLook& look = target.look;
    if (look.exists() && look.kind != platform::FileLook::Kind::regular) {
        if (target.role == FileRole::kept || look.kind == platform::FileLook::Kind::folder)
            throw FileError(target.open_failure, *target.name);
        // A pipe or a device takes the bytes as they come.
        std::FILE* file = platform::open_file(target.file, "wb");
        if (file == nullptr) throw FileError(target.open_failure, *target.name);
        return std::make_unique<Direct>(file);
    }
    if (look.exists() && !look.writable) throw FileError(target.open_failure, *target.name);
    // Only an old output that could be kept whole in memory may turn out unchanged: a larger
    // one is replaced from the first byte, without holding any of the new bytes back.
    if (look.exists() && target.role == FileRole::output && platform::reading_files_may_be_marked &&
        look.size <= Unchanged::most_kept_bytes)
        return std::make_unique<Unchanged>(std::move(target));
    return open_replacement(target);
}

}  // namespace

}  // namespace replacement

ReplacingFile::ReplacingFile(const std::string& name, FileRole role, FileFailure open_failure,
                             FileFailure write_failure, const ReplacingFileCalls& calls)
    : ReplacingFile(name, platform::look_at(name), role, open_failure, write_failure, calls) {}

ReplacingFile::ReplacingFile(const std::string& name, const platform::FileLook& look, FileRole role,
                             FileFailure open_failure, FileFailure write_failure, const ReplacingFileCalls& calls,
                             bool copy_beside)
    : name_(name), write_failure_(write_failure) {
    // A Windows device name is no file: nothing can be put in its place.
    if (platform::is_device_name(name)) throw FileError(open_failure, name_);
    replacement::Target target{calls, &name_, name, look, role, open_failure};
    if (look.through_link) {
        // A loop of links is left as it is: no file takes its place.
        const std::optional<fs::path> real = replacement::real_file(platform::to_fs_path(name));
        if (!real) throw FileError(open_failure, name_);
        target.file = platform::from_fs_path(*real);
        target.look = platform::look_at(target.file);
    }
    // A copy in place cut short before: the old bytes go back first. Where the caller's
    // listing of the folder showed no copy beside the file, only the temporary folder is
    // looked in (a link's real file may be in another folder).
    if (target.look.kind == platform::FileLook::Kind::regular &&
        replacement::old_bytes_left(target.file, target.look.identity, copy_beside || look.through_link) &&
        restore_after_cut_copy(target.file, calls))
        target.look = platform::look_at(target.file);
    way_ = replacement::way_for(std::move(target));
}

ReplacingFile::~ReplacingFile() = default;

void ReplacingFile::fail() const { throw FileError(write_failure_, name_); }

void ReplacingFile::write(std::string_view bytes) {
    if (way_ == nullptr || !way_->write(bytes)) fail();
}

void ReplacingFile::commit() {
    if (way_ == nullptr) fail();
    const bool committed = way_->commit();
    abandon();
    if (!committed) fail();
}

void ReplacingFile::abandon() noexcept { way_.reset(); }

bool ReplacingFile::is_temporary_name(std::string_view file_name) { return replacement::is_temporary_name(file_name); }

bool ReplacingFile::is_old_bytes_name(std::string_view file_name) { return replacement::is_old_bytes_name(file_name); }

}  // namespace zanver
