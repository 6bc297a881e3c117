#pragma once
// The sources below a folder, for --recursive.
#include <string>
#include <string_view>
#include <vector>

#include "cli/job.h"
#include "core/dialect.h"

namespace zanverc {

struct SourceTree {
    // The files found, depth first, each folder's entries in byte order of their names.
    std::vector<std::string> sources;
    // Folders below the top that could not be listed, as the walk met them.
    std::vector<std::string> unreadable_folders;
};

// Every regular file below `folder` whose name ends in `extension` (ASCII letters in any
// case). Links are followed, but a folder already visited by any path is not entered again,
// so linked folders cannot make the walk loop. The top folder must be readable: when it is
// not, it is the one unreadable folder.
SourceTree find_sources(const std::string& folder, std::string_view extension);

// Whether the path names a folder (following links).
bool is_folder(const std::string& path);

// For a recursive job, puts in place of each folder source the dialect's sources below it.
// Each folder that cannot be listed is reported as "Cannot open file"; the result tells
// whether every folder could be listed.
bool expand_folders(Job& job);

// ".ipp" or ".rb", the name ending of the dialect's sources.
std::string_view source_extension(zanver::Dialect dialect);

}  // namespace zanverc
