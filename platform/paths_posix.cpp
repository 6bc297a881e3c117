/*
 * POSIX forms of the path helpers. Paths reach the file system as their bytes unchanged, and no
 * name is ever a device. The temporary folder comes from TMPDIR, and the executable's folder comes
 * from /proc/self/exe.
 */
#include "platform/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zanver::platform {

std::string with_trailing_separator(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != folder_separator) folder += folder_separator;
    return folder;
}

std::filesystem::path to_fs_path(const std::string& name) { return std::filesystem::path(name); }

std::string from_fs_path(const std::filesystem::path& path) { return path.string(); }

bool is_device_name(const std::string&) { return false; }

std::string temporary_folder() {
    const char* folder = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp, so the result is never empty.
    if (folder == nullptr || *folder == '\0') folder = "/tmp";
    return with_trailing_separator(folder);
}

std::string executable_folder() {
    std::filesystem::path exe;
    std::error_code error;
    exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return with_trailing_separator(from_fs_path(exe.parent_path()));
}

}  // namespace zanver::platform
