/*
 * Renders what lies at a path as one comparable text, recursing through folders in sorted name
 * order; files give their bytes.
 */
#include "tests/support/disk_snapshot.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "tests/support/temp_folder.h"

namespace zanver::test {

namespace fs = std::filesystem;

std::string disk_snapshot(const fs::path& path, std::string_view skipped) {
    std::error_code error;
    if (fs::is_directory(path, error)) {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(path))
            if (const std::string name = utf8_text(entry.path().filename()); name != skipped) names.push_back(name);
        std::sort(names.begin(), names.end());
        std::string text = "folder{";
        // For example, a folder holding file b with "x" and an empty folder a gives
        // "folder{a=folder{};b=file:x;}".
        for (const std::string& name : names) text += name + "=" + disk_snapshot(path / utf8_path(name)) + ";";
        return text + "}";
    }
    if (fs::exists(path, error)) return "file:" + read_bytes(path);
    return "nothing";
}

}  // namespace zanver::test
