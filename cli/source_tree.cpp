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
        fs::directory_iterator entry(zanver::platform::to_fs_path(folder), error);
        for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
            std::error_code status_error;
            const fs::file_status status = entry->status(status_error);  // follows links
            if (status_error) continue;                                   // a dangling link
            const bool folder_entry = fs::is_directory(status);
            if (!folder_entry && !fs::is_regular_file(status)) continue;
            entries.emplace_back(zanver::platform::from_fs_path(entry->path().filename()), folder_entry);
        }
        if (error) {
            tree_.unreadable_folders.push_back(folder);
            return;
        }
        std::sort(entries.begin(), entries.end());
        const std::string prefix = with_separator(folder);
        for (const auto& [name, folder_entry] : entries) {
            if (folder_entry)
                walk(prefix + name);
            else if (ends_with_ignoring_case(name, extension_))
                tree_.sources.push_back(prefix + name);
        }
    }

    SourceTree take() { return std::move(tree_); }

private:
    static std::string with_separator(const std::string& folder) {
        if (folder.empty()) return folder;
        const char last = folder.back();
        if (last == '/' || last == zanver::platform::folder_separator) return folder;
        return folder + zanver::platform::folder_separator;
    }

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

bool expand_folders(Job& job) {
    if (!job.recursive) return true;
    bool all_listed = true;
    std::vector<FileJob> files;
    for (FileJob& file : job.files) {
        if (file.from_standard_input || !is_folder(file.source_path)) {
            files.push_back(std::move(file));
            continue;
        }
        SourceTree tree = find_sources(file.source_path, source_extension(job.dialect));
        for (const std::string& folder : tree.unreadable_folders) {
            report(zanver::with_full_stop(zanver::FileError(zanver::FileFailure::cannot_open, folder).what()));
            all_listed = false;
        }
        for (std::string& source : tree.sources) {
            std::string ssl_path = source + ".ssl";
            files.push_back({std::move(source), std::move(ssl_path)});
        }
    }
    job.files = std::move(files);
    return all_listed;
}

std::string_view source_extension(zanver::Dialect dialect) {
    return dialect == zanver::Dialect::ruby ? ".rb" : ".ipp";
}

}  // namespace zanverc
