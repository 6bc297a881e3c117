/*
 * Derives the main window's three path fields from one picked or dropped file name by making it
 * absolute, normalised and in the platform's separators.
 */
#include "window/picked_file.h"

#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace zanver::window {

PickedFile picked_file_fields(const std::string& file) {
    std::filesystem::path path = platform::to_fs_path(file);
    std::error_code error;
    // When the absolute path cannot be formed, the name goes on as given.
    if (const std::filesystem::path whole = std::filesystem::absolute(path, error); !error) path = whole;
    path = path.lexically_normal();
    path.make_preferred();
    const std::string full = platform::from_fs_path(path);
    return {full, full + ".ssl", platform::with_trailing_separator(platform::from_fs_path(path.parent_path()))};
}

}  // namespace zanver::window
