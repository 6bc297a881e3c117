/*
 * Turns a file name into a key that can be compared: an absolute path with links resolved as far
 * as they exist, lower-cased where the platform's paths ignore case.
 */
#include "cli/file_keys.h"

#include <string_view>

#include "core/text_ops.h"
#include "platform/paths.h"

namespace zanverc {

// A name whose last part is empty, "." or ".." is itself a folder and is resolved whole; other
// names reuse their folder's resolution, so "x/a" and "x/b" resolve "x/" only once.
std::string FileKeys::absolute_name(const std::string& name) {
    const std::size_t cut = name.find_last_of(zanver::platform::name_starts_after);
    const std::size_t last_at = cut == std::string::npos ? 0 : cut + 1;
    const std::string_view last = std::string_view(name).substr(last_at);
    std::string text;
    if (last.empty() || last == "." || last == "..") {
        text = resolved(folder_ / zanver::platform::to_fs_path(name));
    } else {
        // Files of one call mostly share a few folders: each folder is resolved once.
        auto [known, added] = resolved_folders_.try_emplace(name.substr(0, last_at));
        if (added) {
            known->second = resolved(folder_ / zanver::platform::to_fs_path(known->first));
            known->second = zanver::platform::with_trailing_separator(std::move(known->second));
        }
        text.reserve(known->second.size() + last.size());
        text += known->second;
        text += last;
    }
    return zanver::platform::paths_ignore_case ? zanver::text::lower_case(text) : text;
}

// Where weakly_canonical fails, the path is only normalised by its text, with no links resolved.
std::string FileKeys::resolved(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    if (error) real = path.lexically_normal();
    return zanver::platform::from_fs_path(real);
}

}  // namespace zanverc
