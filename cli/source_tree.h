#pragma once
// The sources below a folder, for --recursive.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/job.h"
#include "core/dialect.h"

namespace zanverc {

struct SourceTree {
    // The files found, depth first, each folder's entries in byte order of their names.
    std::vector<std::string> sources;
    // What the walk could not reach, as it met them: folders that could not be listed,
    // entries that could not be examined (in a folder that cannot be entered, or past the
    // system's path length), and dangling links whose names end in the extension.
    std::vector<std::string> unreachable;
    // What the walk knew of each source, in the order of `sources`, while `facts_complete`.
    std::vector<WalkedFile> facts;
    bool facts_complete = true;
};

// Every regular file below `folder` whose name ends in `extension` (ASCII letters in any
// case). Links are followed, but a folder already visited by any path is not entered again,
// so linked folders cannot make the walk loop. The top folder must be readable: when it is
// not, it is the one unreachable path.
SourceTree find_sources(const std::string& folder, std::string_view extension);

// Called for each source as the walk finds it, in the order of SourceTree::sources, with what
// the walk knew of it; `facts` is null from the first source whose facts are incomplete on.
using SourceFound = std::function<void(std::string path, const WalkedFile* facts)>;

// The same walk, each source handed to `found` as soon as it is found rather than kept in
// the tree (whose `sources` and `facts` stay empty), so that its conversion can begin while
// the walk goes on.
SourceTree find_sources(const std::string& folder, std::string_view extension, const SourceFound& found);

// Whether the path names a folder (following links).
bool is_folder(const std::string& path);

struct TreeWalkOutcome {
    std::size_t failed_paths = 0;  // what the walks could not reach, each reported
};

// For a recursive job, puts in place of each folder source the dialect's sources below it.
// Each path the walk cannot reach is reported as "Cannot open file" and counted; the
// sources it did find are converted all the same.
TreeWalkOutcome expand_folders(Job& job);

// ".ipp" or ".rb", the name ending of the dialect's sources.
std::string_view source_extension(zanver::Dialect dialect);

}  // namespace zanverc
