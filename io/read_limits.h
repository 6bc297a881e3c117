#pragma once
// The read limits of sources and lists, for the window and the console alike.
#include <cstddef>
#include <cstdint>

namespace zanver {

// How much a source (or a list) may hold: far above any real script, and low enough that
// an endless or huge one (/dev/zero, /dev/urandom, a pipe fed forever) ends with "too big"
// within seconds and in bounded memory instead of exhausting it.
struct ReadLimits {
    std::uint64_t total_bytes = std::uint64_t{1} << 30;  // 1 GiB in all
    std::size_t line_bytes = std::size_t{64} << 20;      // 64 MiB in one line, its line break not counted
};

// How much the settings file or a list file may hold: far above any real one (a list of
// thousands of entries is a few hundred KB). A larger file, or one that is no ordinary file
// (a pipe, a device), is not read: "Cannot open file".
constexpr std::uint64_t kept_file_limit = std::uint64_t{64} << 20;  // 64 MiB

}  // namespace zanver
