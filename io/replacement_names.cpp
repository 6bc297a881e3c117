/*
 * Builds and recognises the names of a replacement's side files. temporary_name puts the folder, a
 * dot, the cut base name, the temporary marker and six fresh random characters together. The old
 * bytes' names end in six characters taken from the file's identity, so each run derives the same
 * name for one file. The recognisers check only the leading dot and a marker placed just before
 * the last six characters.
 */
#include "io/replacement_names.h"

#include <chrono>
#include <cstdint>
#include <random>

#include "platform/paths.h"

namespace zanver::replacement {

namespace {

constexpr std::string_view temp_marker = ".zanver-tmp-";
constexpr std::string_view old_marker = ".zanver-old-";
constexpr std::size_t random_letters = 6;
// The real name's part in the new file's name, so that the new name stays within the
// length a folder entry may have.
constexpr std::size_t kept_name_bytes = 200;
constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// One engine per thread, seeded on its first call from random_device mixed with the clock; each
// call draws six characters from the 62 of the alphabet.
std::string random_suffix() {
    thread_local std::mt19937_64 engine(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string suffix(random_letters, 'x');
    for (char& c : suffix) c = alphabet[pick(engine)];
    return suffix;
}

// "FOLDER.NAME" with NAME cut (never inside a UTF-8 character) to its first 200 bytes.
std::string dotted_name(std::string_view folder, std::string_view target) {
    // The base loses the target's own folder, and `folder` goes in front instead, so that the name
    // can also be placed in the temporary folder.
    std::string_view base = target.substr(folder_of(target).size());
    if (base.size() > kept_name_bytes) {
        std::size_t cut = kept_name_bytes;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
        base = base.substr(0, cut);
    }
    std::string name;
    name.reserve(folder.size() + 1 + base.size() + temp_marker.size() + random_letters);
    name += folder;
    name += '.';
    name += base;
    return name;
}

std::string old_bytes_name(std::string_view folder, std::string_view target, const platform::FileIdentity& identity) {
    std::string name = dotted_name(folder, target);
    name += old_marker;
    // splitmix64 of the volume and the index.
    std::uint64_t mixed = identity.volume * 0x9E3779B97F4A7C15ULL ^ identity.index;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ULL;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBULL;
    mixed ^= mixed >> 31;
    // The six characters are base-62 digits of the mixed value, lowest first. One identity
    // therefore always gives the same six.
    for (std::size_t i = 0; i < random_letters; ++i) {
        name += alphabet[mixed % alphabet.size()];
        mixed /= alphabet.size();
    }
    return name;
}

bool ends_in_marked_suffix(std::string_view file_name, std::string_view marker) {
    // The shortest name that can match is the dot, the marker and six characters, so
    // ".a.zanver-tmp-Ab12Cd" passes. The six characters themselves are not checked.
    if (file_name.size() < 1 + marker.size() + random_letters || file_name.front() != '.') return false;
    return file_name.substr(file_name.size() - random_letters - marker.size(), marker.size()) == marker;
}

}  // namespace

std::string_view folder_of(std::string_view path) {
    const std::size_t cut = path.find_last_of(platform::name_starts_after);
    // The separator stays with the folder part, so "a/b.txt" gives "a/". A name with no separator
    // gives an empty view.
    return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
}

std::string temporary_name(std::string_view target) {
    std::string name = dotted_name(folder_of(target), target);
    name += temp_marker;
    name += random_suffix();
    return name;
}

std::vector<std::string> old_bytes_names(std::string_view target, const platform::FileIdentity& identity, bool beside) {
    std::vector<std::string> names;
    if (beside) names.push_back(old_bytes_name(folder_of(target), target, identity));
    const std::string temporary = platform::temporary_folder();
    // An empty temporary folder adds no name, so when `beside` is false the list may be empty.
    if (!temporary.empty()) names.push_back(old_bytes_name(temporary, target, identity));
    return names;
}

bool is_temporary_name(std::string_view file_name) { return ends_in_marked_suffix(file_name, temp_marker); }

bool is_old_bytes_name(std::string_view file_name) { return ends_in_marked_suffix(file_name, old_marker); }

}  // namespace zanver::replacement

namespace zanver {

std::string old_bytes_copy_prefix(std::string_view name) {
    // With no folder, the prefix is the dot, the cut base and the old marker. Every old-bytes name
    // of this file starts with it, before its six characters.
    std::string prefix = replacement::dotted_name({}, name);
    prefix += replacement::old_marker;
    return prefix;
}

}  // namespace zanver
