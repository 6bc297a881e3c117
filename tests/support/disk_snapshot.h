#pragma once
// What is on disk at a path, as one comparable text: a failing operation must leave it
// exactly as it was.
#include <filesystem>
#include <string>
#include <string_view>

namespace zanver::test {

// A file's bytes, a folder's entries (sorted by name) with what they hold, or "nothing".
// `skipped` leaves one entry of the folder at `path` out.
std::string disk_snapshot(const std::filesystem::path& path, std::string_view skipped = {});

}  // namespace zanver::test
