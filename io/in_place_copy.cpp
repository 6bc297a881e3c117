#include "io/in_place_copy.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "io/replacement_names.h"
#include "platform/file_replacement.h"
#include "platform/locks.h"
#include "platform/open_files.h"
#include "platform/paths.h"
#include "platform/signals.h"

namespace zanver {

namespace replacement {

namespace {

// The bytes go in blocks of at most this many.
constexpr std::uint64_t block_bytes = std::uint64_t{1} << 18;

bool exists_as_file(const std::string& name) {
    return platform::look_at(name).kind == platform::FileLook::Kind::regular;
}

void remove_file(const std::string& name) {
    std::error_code error;
    std::filesystem::remove(platform::to_fs_path(name), error);
}

// The first `size` bytes of `from` over the start of `to`, by the calls that may fail on
// demand; `to` is cut to `size` bytes and on the disk after.
bool copy_over(std::FILE* from, std::FILE* to, std::uint64_t size, const ReplacingFileCalls& calls) {
    if (std::fseek(from, 0, SEEK_SET) != 0 || std::fseek(to, 0, SEEK_SET) != 0) return false;
    std::vector<char> block(static_cast<std::size_t>(std::min(size, block_bytes)));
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
    std::string temporary;
    std::FILE* copy = nullptr;
    for (int attempt = 0; attempt < 100 && copy == nullptr; ++attempt) {
        temporary = temporary_name(name);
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

// Every old bytes' copy of the file `out` (open and locked, of `identity`) put back over it.
bool put_back_every_copy(std::FILE* out, const std::string& target, const platform::FileIdentity& identity,
                         const ReplacingFileCalls& calls) {
    bool ok = true;
    for (const std::string& backup : old_bytes_names(target, identity))
        if (exists_as_file(backup)) ok = put_back(out, backup, calls) && ok;
    return ok;
}

// The copy over the old bytes of `out` (open, locked, `old_size` long), with their copy
// named `backup` kept until the new ones are whole.
bool copy_over_old_bytes(std::FILE* from, std::uint64_t size, std::FILE* out, std::uint64_t old_size,
                         const std::string& backup, const ReplacingFileCalls& calls) {
    const platform::StopSignalsHeld held;
    // Room first: a full disk is met before any old byte is overwritten.
    const platform::Room room = size > old_size ? calls.reserve_space(out, size) : platform::Room::reserved;
    bool ok = room != platform::Room::no_room;
    if (ok && room == platform::Room::cannot_reserve) {
        // The file made as long as the new bytes past its old end, the old bytes untouched;
        // cut back to them when the disk has no room.
        const std::vector<char> zeros(static_cast<std::size_t>(std::min(size - old_size, block_bytes)));
        ok = std::fseek(out, static_cast<long>(old_size), SEEK_SET) == 0;
        for (std::uint64_t left = size - old_size; ok && left > 0;) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros.size()));
            ok = calls.write_in_place(zeros.data(), want, out) == want;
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
    ok = copy_over(from, out, size, calls);
    // A copy that failed part way: the old bytes back from their copy, which stays where
    // even that fails, for the next run to put back.
    if (ok || put_back(out, backup, calls)) remove_file(backup);
    return ok;
}

}  // namespace

bool copy_bytes(std::FILE* from, std::FILE* to, std::uint64_t size) {
    if (std::fseek(from, 0, SEEK_SET) != 0) return false;
    std::vector<char> block(static_cast<std::size_t>(std::min(size, block_bytes)));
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

bool old_bytes_left(const std::string& target, const platform::FileIdentity& identity, bool beside) {
    bool found = false;
    for (const std::string& backup : old_bytes_names(target, identity, beside)) found = found || exists_as_file(backup);
    return found;
}

bool copy_in_place(const std::string& target, std::FILE* from, std::uint64_t size, bool exists,
                   const ReplacingFileCalls& calls) {
    std::FILE* out = platform::open_file(target, exists ? "r+b" : "wb");
    if (out == nullptr) return false;
    std::setvbuf(out, nullptr, _IONBF, 0);
    // Another run copying into the same file waits for this one to end, so the file holds
    // the one or the other, never a mix.
    bool ok = platform::lock_exclusively(out);
    if (ok && !exists) {
        // No old bytes to keep: a failure removes the file again.
        ok = calls.reserve_space(out, size) != platform::Room::no_room && copy_over(from, out, size, calls);
        const bool closed = std::fclose(out) == 0;
        if (!ok) remove_file(target);
        return ok && closed;
    }
    const platform::OpenFileFacts facts = platform::regular_file_facts(out);
    ok = ok && facts.identity && facts.size;
    // Left by a copy cut short: the old bytes go back first, so they are the ones kept.
    if (ok) ok = put_back_every_copy(out, target, *facts.identity, calls);
    const std::optional<std::uint64_t> old_size = ok ? platform::regular_file_size(out) : std::nullopt;
    std::string backup;
    if (ok && old_size) {
        // A whole copy of the old bytes, on the disk before the first of them is overwritten.
        const std::vector<std::string> names = old_bytes_names(target, *facts.identity);
        for (std::size_t i = 0; i < names.size() && backup.empty(); ++i)
            if (save_old_bytes(out, *old_size, names[i], i == 0, calls)) backup = names[i];
    }
    ok = ok && !backup.empty() && copy_over_old_bytes(from, size, out, *old_size, backup, calls);
    const bool closed = std::fclose(out) == 0;
    return ok && closed;
}

}  // namespace replacement

bool restore_after_cut_copy(const std::string& name, const ReplacingFileCalls& calls) {
    const std::optional<platform::FileIdentity> identity = platform::regular_file_identity(name);
    if (!identity) return true;
    if (!replacement::old_bytes_left(name, *identity)) return true;
    std::FILE* out = platform::open_file(name, "r+b");
    if (out == nullptr) return false;
    std::setvbuf(out, nullptr, _IONBF, 0);
    // A copy in place running now ends first, and removes its own copy of the old bytes.
    bool ok = platform::lock_exclusively(out);
    if (ok) {
        const platform::StopSignalsHeld held;
        ok = replacement::put_back_every_copy(out, name, *identity, calls);
    }
    std::fclose(out);
    return ok;
}

}  // namespace zanver
