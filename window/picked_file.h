#pragma once
// What a file picked in the file dialog (or dropped on the window) puts into the main
// window's three path fields.
#include <string>

namespace zanver::window {

struct PickedFile {
    std::string source_path;  // the file's full path, with the platform's separators
    std::string ssl_path;     // the same with ".ssl" appended
    std::string work_path;    // its folder, ending in a separator ("C:\s\" for C:\s\a.ipp)
    friend bool operator==(const PickedFile&, const PickedFile&) = default;
};

// The fields for `file` (UTF-8); a relative name is taken from the current folder.
PickedFile picked_file_fields(const std::string& file);

}  // namespace zanver::window
