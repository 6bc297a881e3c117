/*
 * Finds where the list files live (the executable's folder as the platform reports it, else the
 * absolute folder of the start path) and joins that folder to the dialect's list name unless a
 * list path was given.
 */
#include "cli/program_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace zanverc {

std::string program_folder(const std::string& argv0) {
    const std::string folder = zanver::platform::executable_folder();
    return folder.empty() ? start_path_folder(argv0) : folder;
}

std::string start_path_folder(const std::string& argv0) {
    const std::filesystem::path started_as = zanver::platform::to_fs_path(argv0);
    // A bare name such as "zanverc" has no parent path, so the result is empty rather than the
    // current folder.
    if (!started_as.has_parent_path()) return {};
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::absolute(started_as.parent_path(), error);
    // When the path cannot be made absolute, the result is empty too, the same last resort as a
    // bare name.
    if (error) return {};
    return zanver::platform::with_trailing_separator(zanver::platform::from_fs_path(parent));
}

std::string list_file_path(const std::string& folder, const std::string& list_path, std::string_view list_name) {
    // A given path is used as it stands and the folder is ignored.
    if (!list_path.empty()) return list_path;
    return folder + std::string(list_name);
}

}  // namespace zanverc
