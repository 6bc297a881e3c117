#include "cli/source_tree.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "cli/console.h"
#include "io/file_error.h"
#include "io/replacing_file.h"
#include "platform/folder_reader.h"
#include "platform/paths.h"

namespace zanverc {

namespace fs = std::filesystem;

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool ends_with_ignoring_case(std::string_view name, std::string_view ending) {
    if (name.size() < ending.size()) return false;
    return std::equal(ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) { return lower(a) == lower(b); });
}

bool names_a_source(std::string_view name, const void* extension) {
    return ends_with_ignoring_case(name, *static_cast<const std::string_view*>(extension));
}

using zanver::platform::FolderEntry;
using zanver::platform::FolderReader;

// Folders are opened relative to the one they are found in, and each folder's handle is
// given back once the last folder inside it is open, so a deep tree holds few handles; past
// this many, a folder is opened again by name when the walk comes back to it.
constexpr std::size_t most_open_folders = 128;

class TreeWalk {
public:
    TreeWalk(std::string_view extension, const SourceFound* found) : extension_(extension), found_(found) {}

    // `path_` holds the folder's name as the walk spells it.
    void walk(FolderReader folder) {
        if (!folder.is_open()) {
            tree_.unreachable.push_back(path_);
            return;
        }
        if (!visited_.insert(folder.key()).second) return;
        const std::size_t name_length = path_.size();
        path_ = zanver::platform::with_trailing_separator(std::move(path_));
        const std::size_t prefix_length = path_.size();

        // Every entry is read before anything is converted.
        std::vector<FolderEntry> entries;
        if (!folder.read(entries, prefix_length, names_a_source, &extension_)) {
            path_.resize(name_length);
            tree_.unreachable.push_back(path_);
            return;
        }
        std::sort(entries.begin(), entries.end(),
                  [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
        std::size_t folders_left = 0;
        for (const FolderEntry& entry : entries) {
            const bool source = ends_with_ignoring_case(entry.name, extension_);
            // A dangling link (or a loop of links) matters only where it looks like a
            // source; anything else that cannot be examined may be a source or a folder.
            if (entry.kind == FolderEntry::Kind::unexamined || (entry.kind == FolderEntry::Kind::dangling && source))
                tree_.unreachable.push_back(path_ + entry.name);
            if (entry.kind == FolderEntry::Kind::folder) ++folders_left;
        }
        // What is known of the sources is taken while this folder's handle is open.
        std::vector<WalkedFile> facts;
        if (tree_.facts_complete) {
            for (const FolderEntry& entry : entries)
                if (entry.kind == FolderEntry::Kind::regular && ends_with_ignoring_case(entry.name, extension_))
                    facts.push_back(facts_of(folder, entries, entry, prefix_length));
        }
        std::size_t next_facts = 0;
        ++open_folders_;
        for (const FolderEntry& entry : entries) {
            if (entry.kind == FolderEntry::Kind::regular && ends_with_ignoring_case(entry.name, extension_)) {
                path_.resize(prefix_length);
                path_ += entry.name;
                if (found_ != nullptr) {
                    (*found_)(path_, tree_.facts_complete ? &facts[next_facts++] : nullptr);
                } else {
                    tree_.sources.push_back(path_);
                    if (tree_.facts_complete) tree_.facts.push_back(std::move(facts[next_facts++]));
                }
            } else if (entry.kind == FolderEntry::Kind::folder) {
                path_.resize(prefix_length);
                if (!folder.is_open()) {
                    folder = FolderReader(path_);
                    if (folder.is_open()) ++open_folders_;
                }
                path_ += entry.name;
                FolderReader inside(folder, entry.name, path_);
                if ((--folders_left == 0 || open_folders_ >= most_open_folders) && folder.is_open()) {
                    folder.close();
                    --open_folders_;
                }
                walk(std::move(inside));
            }
        }
        if (folder.is_open()) --open_folders_;
        path_.resize(name_length);
    }

    void start(const std::string& folder) {
        path_ = folder;
        walk(FolderReader(folder));
    }

    SourceTree take() { return std::move(tree_); }

private:
    // What the walk knows of a source and its output; where it cannot know it all, no facts
    // are kept for the tree, and the files are told apart by their names as usual.
    WalkedFile facts_of(const FolderReader& folder, const std::vector<FolderEntry>& entries, const FolderEntry& entry,
                        std::size_t prefix_length) {
        WalkedFile facts;
        if (!entry.looked_at) {
            tree_.facts_complete = false;
            return facts;
        }
        facts.source = entry.identity;
        facts.source_size = entry.size;
        const std::string output = entry.name + ".ssl";
        const auto listed =
            std::lower_bound(entries.begin(), entries.end(), output,
                             [](const FolderEntry& e, const std::string& name) { return e.name < name; });
        if (listed != entries.end() && listed->name == output) {
            // An output there already: who it is (a hard link to another file of the walk
            // makes the two one file), and all that writing over it needs to know.
            const zanver::platform::FileLook look = folder.look_at(output, prefix_length);
            if (look.kind != zanver::platform::FileLook::Kind::regular || look.through_link) {
                tree_.facts_complete = false;
                return facts;
            }
            facts.output_exists = true;
            facts.output = look.identity;
            facts.output_look = look;
            // A copy in place cut short leaves a copy of the old bytes beside the output,
            // which the next write puts back first: without one, nothing to look for.
            const std::string copy = zanver::old_bytes_copy_prefix(output);
            const auto after =
                std::lower_bound(entries.begin(), entries.end(), copy,
                                 [](const FolderEntry& e, const std::string& name) { return e.name < name; });
            facts.output_copy_beside = after != entries.end() && after->name.compare(0, copy.size(), copy) == 0;
        } else {
            facts.output_place = folder.key();
            facts.output_place += '/';
            facts.output_place += output;
        }
        return facts;
    }

    std::string_view extension_;
    const SourceFound* found_;  // where the sources go as they are found, if not into tree_
    std::string path_;
    std::set<std::string> visited_;
    std::size_t open_folders_ = 0;
    SourceTree tree_;
};

}  // namespace

SourceTree find_sources(const std::string& folder, std::string_view extension) {
    TreeWalk walk(extension, nullptr);
    walk.start(folder);
    return walk.take();
}

SourceTree find_sources(const std::string& folder, std::string_view extension, const SourceFound& found) {
    TreeWalk walk(extension, &found);
    walk.start(folder);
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
    std::vector<WalkedFile> walked;
    bool all_walked = true;
    for (FileJob& file : job.files) {
        if (!file.source.is_file() || !is_folder(file.source.path())) {
            files.push_back(std::move(file));
            all_walked = false;
            continue;
        }
        SourceTree tree = find_sources(file.source.path(), source_extension(job.dialect));
        for (const std::string& path : tree.unreachable) {
            report(zanver::with_full_stop(zanver::FileError(zanver::FileFailure::cannot_open, path).what()));
            ++outcome.failed_paths;
        }
        for (std::string& source : tree.sources) files.push_back(FileJob::beside(std::move(source)));
        if (!tree.facts_complete) all_walked = false;
        if (all_walked) walked.insert(walked.end(), tree.facts.begin(), tree.facts.end());
    }
    job.files = std::move(files);
    if (all_walked) job.walked = std::move(walked);
    return outcome;
}

std::string_view source_extension(zanver::Dialect dialect) { return dialect == zanver::Dialect::ruby ? ".rb" : ".ipp"; }

}  // namespace zanverc
