#pragma once
// The settings file "zanver.ini" in the program folder: the main window's three paths
// in section "Paths", read once per start and written whenever the user leaves a path
// field or starts an action.
#include <QString>

namespace zanver::ui {

// The three paths as they stand in the main window's fields.
struct StoredPaths {
    QString work_path;    // key "WorkPath": where the file picker starts
    QString source_path;  // key "SourceFile"
    QString ssl_path;     // key "DestFile"
};

// What a missing key (or a missing file) reads as.
inline constexpr const char* missing_setting = "ERROR";
// Longer values come back cut to this many characters.
inline constexpr qsizetype max_setting_length = 2047;

// "zanver.ini" in `program_folder` (which ends in a separator).
QString settings_file(const QString& program_folder);

// `load_paths`: never fails; an unreadable file reads as three missing keys.
StoredPaths read_paths(const QString& program_folder);

// `save_paths`: writes all three keys together, keeping everything else the file holds.
// Saved safely (see replace_file_bytes): a failure leaves the old file whole, a read-only
// file is refused; raises FileError "Unable to write to" with the file's full path.
void write_paths(const QString& program_folder, const StoredPaths& paths);

}  // namespace zanver::ui
