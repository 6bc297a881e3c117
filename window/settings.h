#pragma once
// The settings file "zanver.ini" in the program folder: the main window's three paths in
// section "Paths", read once per start and written whenever the user leaves a path field
// or starts an action. Paths are the program's file names (UTF-8), stored as they are; a
// stored value that is not UTF-8 is read from the 8-bit code page (platform/code_page.h),
// as older files written through the Windows profile functions hold their paths.
#include <cstddef>
#include <string>

namespace zanver::window {

// The three paths as they stand in the main window's fields.
struct StoredPaths {
    std::string work_path;    // key "WorkPath": where the file picker starts
    std::string source_path;  // key "SourceFile"
    std::string ssl_path;     // key "DestFile"
    friend bool operator==(const StoredPaths&, const StoredPaths&) = default;
};

// What a missing key (or a missing file) reads as.
inline constexpr const char* missing_setting = "ERROR";
// Longer values come back cut to this many characters (never half a character).
inline constexpr std::size_t max_setting_length = 2047;

// "zanver.ini" in `program_folder` (which ends in a separator).
std::string settings_file(const std::string& program_folder);

// `load_paths`: never fails; an unreadable file reads as three missing keys.
StoredPaths read_paths(const std::string& program_folder);

// `save_paths`: writes all three keys together, keeping everything else the file holds.
// Saved safely (see replace_file_bytes): a failure leaves the old file whole, a read-only
// file is refused, a file that is there but cannot be read is not overwritten, and a path
// holding a line break is refused (it would forge a line of its own: the file keeps what
// it had); raises FileError "Unable to write to" with the file's full path.
void write_paths(const std::string& program_folder, const StoredPaths& paths);

}  // namespace zanver::window
