#include "io/replacing_file.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/file_identity.h"
#include "platform/file_replacement.h"
#include "platform/locks.h"
#include "platform/open_files.h"
#include "platform/paths.h"
#include "platform/signals.h"
#include "platform/staging_file.h"

namespace zanver {

namespace fs = std::filesystem;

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

constexpr std::string_view temp_marker = ".zanver-tmp-";
constexpr std::size_t random_letters = 6;
// The real name's part in the new file's name, so that the new name stays within the
// length a folder entry may have.
constexpr std::size_t kept_name_bytes = 200;

std::string random_suffix() {
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 engine(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string suffix(random_letters, 'x');
    for (char& c : suffix) c = alphabet[pick(engine)];
    return suffix;
}

// The folder part of a path, its separator kept ("" for a name in the current folder).
std::string_view folder_of(std::string_view path) {
    const std::size_t cut = path.find_last_of(platform::name_starts_after);
    return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
}

// ".NAME.zanver-tmp-" with NAME cut (never inside a UTF-8 character) to its first 200 bytes.
std::string temp_prefix(std::string_view target) {
    std::string_view base = target.substr(folder_of(target).size());
    if (base.size() > kept_name_bytes) {
        std::size_t cut = kept_name_bytes;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
        base = base.substr(0, cut);
    }
    std::string prefix;
    prefix.reserve(1 + base.size() + temp_marker.size());
    prefix += '.';
    prefix += base;
    prefix += temp_marker;
    return prefix;
}

// The first `size` bytes of `from` to where `to` stands.
bool copy_bytes(std::FILE* from, std::FILE* to, std::uint64_t size) {
    if (std::fseek(from, 0, SEEK_SET) != 0) return false;
    std::vector<char> block(static_cast<std::size_t>(std::min<std::uint64_t>(size, std::uint64_t{1} << 18)));
    for (std::uint64_t left = size; left > 0;) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        if (std::fread(block.data(), 1, want, from) != want || std::fwrite(block.data(), 1, want, to) != want)
            return false;
        left -= want;
    }
    return true;
}

bool close_checked(std::FILE*& file) {
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    return closed;
}

constexpr std::string_view old_marker = ".zanver-old-";

// ".NAME.zanver-old-XXXXXX" for the file of `identity`, in `folder`: the same name every
// time for one file, so that the next run finds it with one look.
std::string old_bytes_name(std::string_view folder, std::string_view target, const platform::FileIdentity& identity) {
    std::string name(folder);
    name += temp_prefix(target);
    name.resize(name.size() - temp_marker.size());
    name += old_marker;
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // splitmix64 of the volume and the index.
    std::uint64_t mixed = identity.volume * 0x9E3779B97F4A7C15ULL ^ identity.index;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ULL;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBULL;
    mixed ^= mixed >> 31;
    for (std::size_t i = 0; i < random_letters; ++i) {
        name += alphabet[mixed % alphabet.size()];
        mixed /= alphabet.size();
    }
    return name;
}

// Where the old bytes' copy of the file `target` may be: beside it (unless a listing told
// otherwise), then in the user's temporary folder.
std::vector<std::string> old_bytes_names(std::string_view target, const platform::FileIdentity& identity,
                                         bool beside = true) {
    std::vector<std::string> names;
    if (beside) names.push_back(old_bytes_name(folder_of(target), target, identity));
    const std::string temporary = platform::temporary_folder();
    if (!temporary.empty()) names.push_back(old_bytes_name(temporary, target, identity));
    return names;
}

bool exists_as_file(const std::string& name) {
    return platform::look_at(name).kind == platform::FileLook::Kind::regular;
}

void remove_file(const std::string& name) {
    std::error_code error;
    fs::remove(platform::to_fs_path(name), error);
}

// The first `size` bytes of `from` over the start of `to`, by the calls that may fail on
// demand; `to` is cut to `size` bytes and on the disk after.
bool copy_over(std::FILE* from, std::FILE* to, std::uint64_t size, const ReplacingFileCalls& calls) {
    if (std::fseek(from, 0, SEEK_SET) != 0 || std::fseek(to, 0, SEEK_SET) != 0) return false;
    std::vector<char> block(static_cast<std::size_t>(std::min<std::uint64_t>(size, std::uint64_t{1} << 18)));
    for (std::uint64_t left = size; left > 0;) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        if (std::fread(block.data(), 1, want, from) != want || calls.write_in_place(block.data(), want, to) != want)
            return false;
        left -= want;
    }
    return platform::truncate_to(to, size) && platform::flush_to_disk(to);
}

// The old bytes of `out` (`size` of them) copied whole to a new file named `name`, on the
// disk before it gets that name, so a file of that name always holds them whole. `beside`:
// the file's own folder, whose new files the system calls may refuse.
bool save_old_bytes(std::FILE* out, std::uint64_t size, const std::string& name, bool beside,
                    const ReplacingFileCalls& beside_calls) {
    const ReplacingFileCalls system;
    const ReplacingFileCalls& calls = beside ? beside_calls : system;
    const std::string folder(folder_of(name));
    bool taken = false;
    if (std::FILE* unnamed = calls.create_unnamed_file(folder)) {
        bool ok = copy_bytes(out, unnamed, size) && platform::flush_to_disk(unnamed) &&
                  calls.link_unnamed_file(unnamed, name, taken);
        std::fclose(unnamed);
        if (ok) {
            platform::flush_folder(folder);
            return true;
        }
        if (taken) return false;
    }
    std::string temporary = folder + temp_prefix(name);
    const std::size_t suffix_at = temporary.size();
    std::FILE* copy = nullptr;
    for (int attempt = 0; attempt < 100 && copy == nullptr; ++attempt) {
        temporary.resize(suffix_at);
        temporary += random_suffix();
        copy = calls.create_new_file(temporary, taken);
        if (copy == nullptr && !taken) return false;
    }
    if (copy == nullptr) return false;
    bool ok = copy_bytes(out, copy, size) && platform::flush_to_disk(copy);
    ok = close_checked(copy) && ok;
    // Never over a copy already there: that one holds old bytes too.
    ok = ok && !exists_as_file(name) && calls.rename_over(temporary, name);
    if (!ok) remove_file(temporary);
    if (ok) platform::flush_folder(folder);
    return ok;
}

// Puts the bytes of the copy `backup` back over `out` (open and locked), then removes it.
bool put_back(std::FILE* out, const std::string& backup, const ReplacingFileCalls& calls) {
    std::FILE* from = platform::open_regular_file(backup);
    if (from == nullptr) return false;
    const std::optional<std::uint64_t> size = platform::regular_file_size(from);
    const bool ok = size && copy_over(from, out, *size, calls);
    std::fclose(from);
    if (ok) remove_file(backup);
    return ok;
}

}  // namespace

std::string old_bytes_copy_prefix(std::string_view name) {
    std::string prefix = temp_prefix(name);
    prefix.resize(prefix.size() - temp_marker.size());
    prefix += old_marker;
    return prefix;
}

bool restore_after_cut_copy(const std::string& name, const ReplacingFileCalls& calls) {
    const std::optional<platform::FileIdentity> identity = platform::regular_file_identity(name);
    if (!identity) return true;
    bool found = false;
    for (const std::string& backup : old_bytes_names(name, *identity)) found = found || exists_as_file(backup);
    if (!found) return true;
    std::FILE* out = platform::open_file(name, "r+b");
    if (out == nullptr) return false;
    std::setvbuf(out, nullptr, _IONBF, 0);
    // A copy in place running now ends first, and removes its own copy of the old bytes.
    bool ok = platform::lock_exclusively(out);
    if (ok) {
        const platform::StopSignalsHeld held;
        for (const std::string& backup : old_bytes_names(name, *identity))
            if (exists_as_file(backup)) ok = put_back(out, backup, calls) && ok;
    }
    std::fclose(out);
    return ok;
}

ReplacingFile::ReplacingFile(const std::string& name, FileRole role, FileFailure open_failure,
                             FileFailure write_failure, const ReplacingFileCalls& calls)
    : ReplacingFile(name, platform::look_at(name), role, open_failure, write_failure, calls) {}

ReplacingFile::ReplacingFile(const std::string& name, const platform::FileLook& look, FileRole role,
                             FileFailure open_failure, FileFailure write_failure, const ReplacingFileCalls& calls,
                             bool copy_beside)
    : calls_(calls),
      name_(name),
      role_(role),
      open_failure_(open_failure),
      write_failure_(write_failure),
      target_(name) {
    // A Windows device name is no file: nothing can be put in its place.
    if (platform::is_device_name(name)) throw FileError(open_failure, name_);
    platform::FileLook target = look;
    if (look.through_link) {
        // A loop of links is left as it is: no file takes its place.
        const std::optional<fs::path> real = real_file(platform::to_fs_path(name));
        if (!real) throw FileError(open_failure, name_);
        target_ = platform::from_fs_path(*real);
        target = platform::look_at(target_);
    }
    if (target.kind == platform::FileLook::Kind::regular) {
        // A copy in place cut short before: the old bytes go back first.
        bool cut_copy = false;
        for (const std::string& backup : old_bytes_names(target_, target.identity, copy_beside || look.through_link))
            cut_copy = cut_copy || exists_as_file(backup);
        if (cut_copy && restore_after_cut_copy(target_, calls_)) target = platform::look_at(target_);
    }
    target_existed_ = target.exists();
    if (target_existed_ && target.kind != platform::FileLook::Kind::regular) {
        if (role_ == FileRole::kept || target.kind == platform::FileLook::Kind::folder)
            throw FileError(open_failure, name_);
        // A pipe or a device takes the bytes as they come.
        file_ = platform::open_file(target_, "wb");
        if (file_ == nullptr) throw FileError(open_failure, name_);
        way_ = Way::direct;
        std::setvbuf(file_, nullptr, _IONBF, 0);
        return;
    }
    if (target_existed_ && !target.writable) throw FileError(open_failure, name_);
    target_look_ = target;
    // Only an old output that could be kept whole in memory may turn out unchanged: a larger
    // one is replaced from the first byte, without holding any of the new bytes back.
    if (target_existed_ && role_ == FileRole::output && platform::reading_files_may_be_marked &&
        target.size <= most_kept_bytes) {
        // Nothing is made until the new bytes differ from the old ones.
        way_ = Way::unchanged_so_far;
        return;
    }
    open_replacement();
}

void ReplacingFile::open_replacement() {
    // A new output starts unnamed, so a killed run leaves nothing at all behind.
    if (!target_existed_ && role_ == FileRole::output) open_unnamed();
    if (file_ == nullptr && (!target_existed_ || target_look_.link_count == 1)) open_beside(target_look_);
    if (file_ == nullptr) {
        // The folder takes no new file: where there is no file yet there can be none.
        if (!target_existed_) throw FileError(open_failure_, name_);
        open_in_place(target_existed_);
        if (file_ == nullptr) throw FileError(open_failure_, name_);
    }
    // The bytes come in whole blocks already: no second buffer in between.
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

bool ReplacingFile::old_is_new() {
    // Most changed outputs change their length, which tells without reading.
    if (written_ != target_look_.size) return false;
    std::FILE* old = platform::open_file(target_, "rb");
    if (old == nullptr) return false;
    std::setvbuf(old, nullptr, _IONBF, 0);
    // One byte more than compared: the file may have grown since it was looked at.
    std::string old_bytes(kept_.size() + 1, '\0');
    const bool same = std::fread(old_bytes.data(), 1, old_bytes.size(), old) == kept_.size() && !std::ferror(old) &&
                      std::string_view(old_bytes).substr(0, kept_.size()) == kept_ && platform::mark_modified(old);
    std::fclose(old);
    return same;
}

void ReplacingFile::diverge() {
    try {
        open_replacement();
    } catch (...) {
        done_ = true;
        throw;
    }
    // The bytes so far, as they were handed over: the old file may have changed since.
    const std::string kept = std::move(kept_);
    kept_ = std::string();
    if (!kept.empty() && std::fwrite(kept.data(), 1, kept.size(), file_) != kept.size()) {
        abandon();
        fail();
    }
}

ReplacingFile::~ReplacingFile() { abandon(); }

void ReplacingFile::open_beside(const platform::FileLook& target) {
    if (temp_folder_ < 0) temp_folder_ = platform::open_folder(std::string(folder_of(target_)));
    std::string name(folder_of(target_));
    name += temp_prefix(target_);
    const std::size_t suffix_at = name.size();
    for (int attempt = 0; attempt < 100; ++attempt) {
        name.resize(suffix_at);
        name += random_suffix();
        bool taken = false;
        file_ = calls_.create_new_file(name, taken);
        if (file_ != nullptr) {
            temp_name_ = name;
            way_ = Way::beside;
            break;
        }
        if (!taken) return;
    }
    if (file_ == nullptr || !target.exists()) return;
    // The new file takes the old one's permissions, owner and extended attributes (an ACL,
    // a security label); where that cannot be, the old file is written in place so it
    // keeps them.
    if (!platform::take_mode_and_owner(file_, target) || !platform::take_extended_attributes(file_, target_)) {
        std::fclose(file_);
        file_ = nullptr;
        remove_temporary();
        way_ = Way::direct;
    }
}

void ReplacingFile::open_unnamed() {
    file_ = calls_.create_unnamed_file(std::string(folder_of(target_)));
    if (file_ != nullptr) way_ = Way::unnamed;
}

void ReplacingFile::open_in_place(bool exists) {
    // The real file must take the bytes later; the new ones wait in a file of the system's
    // temporary folder, which goes away by itself however the program ends.
    std::FILE* probe = platform::open_file(target_, exists ? "r+b" : "wb");
    if (probe == nullptr) return;
    std::fclose(probe);
    file_ = platform::create_staging_file();
    way_ = Way::in_place;
}

void ReplacingFile::fail() const { throw FileError(write_failure_, name_); }

void ReplacingFile::write(std::string_view bytes) {
    if (done_) fail();
    if (way_ == Way::unchanged_so_far) {
        if (written_ + bytes.size() <= target_look_.size && kept_.size() + bytes.size() <= most_kept_bytes) {
            // Compared with the old bytes once they are all there.
            kept_ += bytes;
            written_ += bytes.size();
            return;
        }
        diverge();
    }
    if (file_ == nullptr) fail();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail();
    written_ += bytes.size();
}

bool ReplacingFile::copy_in_place(std::FILE* from, std::uint64_t size, bool exists) {
    std::FILE* out = platform::open_file(target_, exists ? "r+b" : "wb");
    if (out == nullptr) return false;
    std::setvbuf(out, nullptr, _IONBF, 0);
    // Another run copying into the same file waits for this one to end, so the file holds
    // the one or the other, never a mix.
    bool ok = platform::lock_exclusively(out);
    if (ok && !exists) {
        // No old bytes to keep: a failure removes the file again.
        ok = calls_.reserve_space(out, size) != platform::Room::no_room && copy_over(from, out, size, calls_);
        const bool closed = std::fclose(out) == 0;
        if (!ok) remove_file(target_);
        return ok && closed;
    }
    const platform::OpenFileFacts facts = platform::regular_file_facts(out);
    ok = ok && facts.identity && facts.size;
    if (ok) {
        // Left by a copy cut short: the old bytes go back first, so they are the ones kept.
        for (const std::string& backup : old_bytes_names(target_, *facts.identity))
            if (exists_as_file(backup)) ok = put_back(out, backup, calls_) && ok;
    }
    const std::optional<std::uint64_t> old_size = ok ? platform::regular_file_size(out) : std::nullopt;
    std::string backup;
    if (ok && old_size) {
        // A whole copy of the old bytes, on the disk before the first of them is overwritten.
        const std::vector<std::string> names = old_bytes_names(target_, *facts.identity);
        for (std::size_t i = 0; i < names.size() && backup.empty(); ++i)
            if (save_old_bytes(out, *old_size, names[i], i == 0, calls_)) backup = names[i];
    }
    ok = ok && !backup.empty() && copy_over_old_bytes(from, size, out, *old_size, backup);
    const bool closed = std::fclose(out) == 0;
    return ok && closed;
}

bool ReplacingFile::copy_over_old_bytes(std::FILE* from, std::uint64_t size, std::FILE* out, std::uint64_t old_size,
                                        const std::string& backup) {
    const platform::StopSignalsHeld held;
    // Room first: a full disk is met before any old byte is overwritten.
    const platform::Room room = size > old_size ? calls_.reserve_space(out, size) : platform::Room::reserved;
    bool ok = room != platform::Room::no_room;
    if (ok && room == platform::Room::cannot_reserve) {
        // The file made as long as the new bytes past its old end, the old bytes untouched;
        // cut back to them when the disk has no room.
        const std::vector<char> zeros(static_cast<std::size_t>(std::min<std::uint64_t>(size - old_size, 1 << 18)));
        ok = std::fseek(out, static_cast<long>(old_size), SEEK_SET) == 0;
        for (std::uint64_t left = size - old_size; ok && left > 0;) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros.size()));
            ok = calls_.write_in_place(zeros.data(), want, out) == want;
            left -= want;
        }
        ok = ok && platform::flush_to_disk(out);
        if (!ok) {
            // Cut back to the old bytes; where even that fails their copy stays.
            if (platform::truncate_to(out, old_size) && platform::flush_to_disk(out)) remove_file(backup);
            return false;
        }
    }
    if (!ok) {
        remove_file(backup);
        return false;
    }
    ok = copy_over(from, out, size, calls_);
    // A copy that failed part way: the old bytes back from their copy, which stays where
    // even that fails, for the next run to put back.
    if (ok || put_back(out, backup, calls_)) remove_file(backup);
    return ok;
}

void ReplacingFile::commit() {
    if (done_) fail();
    if (way_ == Way::unchanged_so_far) {
        if (old_is_new()) {
            abandon();
            return;
        }
        diverge();
    }
    if (file_ == nullptr) fail();
    bool ok = true;
    switch (way_) {
    case Way::direct:
        done_ = true;
        if (!close_checked(file_)) fail();
        return;
    case Way::in_place: ok = std::fflush(file_) == 0 && copy_in_place(file_, written_, target_existed_); break;
    case Way::unnamed: {
        bool taken = false;
        ok = std::fflush(file_) == 0;
        if (ok && calls_.link_unnamed_file(file_, target_, taken)) break;
        // The output was made meanwhile (another run writing it), or the system gives the
        // file no name: a copy of it beside the output is renamed into place.
        if (ok) ok = copy_beside_and_rename();
        break;
    }
    case Way::beside: ok = rename_into_place(); break;
    case Way::unchanged_so_far:  // left for the replacement above
        ok = false;
        break;
    }
    abandon();
    if (!ok) fail();
}

bool ReplacingFile::copy_beside_and_rename() {
    std::FILE* unnamed = std::exchange(file_, nullptr);
    open_beside(platform::FileLook{});
    const bool ok = file_ != nullptr && copy_bytes(unnamed, file_, written_);
    std::fclose(unnamed);
    return ok && rename_into_place();
}

bool ReplacingFile::rename_into_place() {
    bool ok = std::fflush(file_) == 0;
    if (ok && role_ == FileRole::kept) ok = platform::flush_to_disk(file_);
    ok = close_checked(file_) && ok;
    if (ok && !calls_.rename_over(temp_name_, target_)) {
        // The folder would not let the new file take the old one's place (a file of
        // another user's in a shared folder, say): its bytes go over the old ones instead.
        std::FILE* from = platform::open_file(temp_name_, "rb");
        ok = from != nullptr && copy_in_place(from, written_, target_existed_);
        if (from != nullptr) std::fclose(from);
    } else if (ok) {
        temp_name_.clear();
    }
    return ok;
}

void ReplacingFile::abandon() noexcept {
    done_ = true;
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    remove_temporary();
    platform::close_folder(std::exchange(temp_folder_, -1));
}

void ReplacingFile::remove_temporary() noexcept {
    if (temp_name_.empty()) return;
    // By the folder's handle first: the folder may have been moved meanwhile.
    if (!platform::remove_in_folder(temp_folder_, temp_name_.substr(folder_of(temp_name_).size()))) {
        std::error_code error;
        fs::remove(platform::to_fs_path(temp_name_), error);
    }
    temp_name_.clear();
}

bool ReplacingFile::is_old_bytes_name(std::string_view file_name) {
    if (file_name.size() < 1 + old_marker.size() + random_letters || file_name.front() != '.') return false;
    return file_name.substr(file_name.size() - random_letters - old_marker.size(), old_marker.size()) == old_marker;
}

bool ReplacingFile::is_temporary_name(std::string_view file_name) {
    if (file_name.size() < 1 + temp_marker.size() + random_letters || file_name.front() != '.') return false;
    return file_name.substr(file_name.size() - random_letters - temp_marker.size(), temp_marker.size()) == temp_marker;
}

}  // namespace zanver
