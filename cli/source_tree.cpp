#include "cli/source_tree.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "cli/console.h"
#include "io/file_error.h"
#include "platform/platform.h"

namespace zanverc {

namespace fs = std::filesystem;

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool ends_with_ignoring_case(std::string_view name, std::string_view ending) {
    if (name.size() < ending.size()) return false;
    return std::equal(ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) { return lower(a) == lower(b); });
}

class TreeWalk {
public:
    explicit TreeWalk(std::string_view extension) : extension_(extension) {}

    void walk(const std::string& folder) {
        std::error_code error;
        fs::path identity = fs::canonical(zanver::platform::to_fs_path(folder), error);
        if (error) identity = fs::absolute(zanver::platform::to_fs_path(folder), error);
        if (!visited_.insert(identity).second) return;

        // (name, is folder) of every entry, read before anything is converted.
        std::vector<std::pair<std::string, bool>> entries;
        std::vector<std::string> unexamined;
        fs::directory_iterator entry(zanver::platform::to_fs_path(folder), error);
        for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
            const std::string name = zanver::platform::from_fs_path(entry->path().filename());
            std::error_code status_error;
            const fs::file_status status = entry->status(status_error);  // follows links
            if (status_error) {
                // A dangling link (or a loop of links) matters only where it looks like a
                // source; anything else that cannot be examined may be a source or a folder.
                const bool dangling = status_error == std::errc::no_such_file_or_directory ||
                                      status_error == std::errc::too_many_symbolic_link_levels;
                if (!dangling || ends_with_ignoring_case(name, extension_)) unexamined.push_back(name);
                continue;
            }
            const bool folder_entry = fs::is_directory(status);
            if (!folder_entry && !fs::is_regular_file(status)) continue;
            entries.emplace_back(name, folder_entry);
        }
        if (error) {
            tree_.unreachable.push_back(folder);
            return;
        }
        std::sort(entries.begin(), entries.end());
        std::sort(unexamined.begin(), unexamined.end());
        const std::string prefix = zanver::platform::with_trailing_separator(folder);
        for (const std::string& name : unexamined) tree_.unreachable.push_back(prefix + name);
        for (const auto& [name, folder_entry] : entries) {
            if (folder_entry)
                walk(prefix + name);
            else if (ends_with_ignoring_case(name, extension_))
                tree_.sources.push_back(prefix + name);
        }
    }

    SourceTree take() { return std::move(tree_); }

private:
    std::string_view extension_;
    std::set<fs::path> visited_;
    SourceTree tree_;
};

}  // namespace

SourceTree find_sources(const std::string& folder, std::string_view extension) {
    TreeWalk walk(extension);
    walk.walk(folder);
    return walk.take();
}

bool is_folder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(zanver::platform::to_fs_path(path), error);
}

TreeWalkOutcome expand_folders(Job& job) {
    TreeWalkOutcome outcome;
    if (!job.recursive) return outcome;
    std::vector<FileJob> files;
    for (FileJob& file : job.files) {
        if (!file.source.is_file() || !is_folder(file.source.path())) {
            files.push_back(std::move(file));
            continue;
        }
        SourceTree tree = find_sources(file.source.path(), source_extension(job.dialect));
        for (const std::string& path : tree.unreachable) {
            report(zanver::with_full_stop(zanver::FileError(zanver::FileFailure::cannot_open, path).what()));
            ++outcome.failed_paths;
        }
        for (std::string& source : tree.sources) files.push_back(FileJob::beside(std::move(source)));
    }
    job.files = std::move(files);
    return outcome;
}

std::string_view source_extension(zanver::Dialect dialect) {
    return dialect == zanver::Dialect::ruby ? ".rb" : ".ipp";
}

}  // namespace zanverc
