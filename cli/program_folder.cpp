#include "cli/program_folder.h"

#include <filesystem>
#include <system_error>

#include "engine/platform.h"

namespace zanverc {

std::string program_folder(const std::string& argv0) {
    std::string folder = zanver::platform::executable_folder();
    if (!folder.empty()) return folder;
    const std::filesystem::path started_as = zanver::platform::to_fs_path(argv0);
    if (!started_as.has_parent_path()) return {};
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::absolute(started_as.parent_path(), error);
    if (error) return {};
    folder = zanver::platform::from_fs_path(parent);
    if (!folder.empty() && folder.back() != zanver::platform::folder_separator)
        folder += zanver::platform::folder_separator;
    return folder;
}

std::string list_file_path(const std::string& folder, const std::string& list_path, std::string_view list_name) {
    if (!list_path.empty()) return list_path;
    return folder + std::string(list_name);
}

}  // namespace zanverc
