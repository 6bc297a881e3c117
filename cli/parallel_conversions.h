#pragma once
// Many files of a job converted side by side on worker threads, with their outcomes handed
// back in the job's order.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cli/file_conversion.h"
#include "cli/job.h"
#include "platform/sync.h"

namespace zanverc {

// The most files of a job converted at the same time.
std::size_t most_parallel_conversions();

// How many files of the job may be converted at the same time: 1 unless the job has
// several files, no standard stream, no marks to report, and no file that is another's
// output (or two outputs that are one file), so that no conversion can see another's work.
std::size_t parallel_conversions(const Job& job);

// Tells, file by file as a walk finds them, whether each may be converted side by side with
// all those before it: from what the walk knew, with nothing asked of the system.
class WalkedFilesApart {
public:
    // False when the file's source or output is a source or output of a file before it (or
    // its source is its output); the file is kept as seen all the same.
    bool add(const WalkedFile& file);

private:
    bool add(const zanver::platform::FileIdentity& identity) {
        return files_.insert({identity.volume, identity.index}).second;
    }
    std::set<std::pair<std::uint64_t, std::uint64_t>> files_;
    std::set<std::string> places_;
};

// Converts files on up to `threads` worker threads, all sharing the list, the files given
// one by one with add() (while the first are converted already). take(i) waits for file i;
// the files are taken in order, each once, and a file no worker has begun is converted by
// the caller of take() itself.
class ParallelConversions {
public:
    // `job` and `list` must outlive the conversions.
    ParallelConversions(const Job& job, const ListInUse& list, std::size_t threads);
    // Lets the conversions under way end and starts no more.
    ~ParallelConversions();
    ParallelConversions(const ParallelConversions&) = delete;
    ParallelConversions& operator=(const ParallelConversions&) = delete;

    // The next file of the job: converted once a worker is free, with what a walk knew of it
    // where that still holds (see convert_file).
    void add(FileJob file, std::optional<WalkedFile> walked = std::nullopt);
    // No file comes after those added: idle workers end.
    void finish_adding();
    std::size_t size() const { return files_.size(); }  // for the thread that adds
    const FileJob& file(std::size_t index) const { return files_[index]; }

    FileOutcome take(std::size_t index);

private:
    void work();

    // The next file to convert, taken from a folder no other worker is converting in where
    // there is one (workers creating in one folder wait on each other in the system).
    std::size_t take_next();
    // Marks file `index`, the next of its folder, as being converted.
    void mark_taken(std::size_t index);

    const Job& job_;
    const ListInUse& list_;  // applying a list leaves it as it is
    std::size_t threads_;    // the most workers to start
    // The files as added (a deque, so that a worker's file stays where it is as more come).
    std::deque<FileJob> files_;
    std::deque<std::optional<WalkedFile>> walked_;
    std::deque<std::optional<FileOutcome>> outcomes_;
    // The files by the folder of their output, folders in the order they first come.
    std::vector<std::vector<std::size_t>> folders_;
    // Each folder's place in folders_, by its name as the outputs spell it (in files_).
    std::unordered_map<std::string_view, std::size_t> places_;
    std::deque<std::size_t> folder_of_;  // for each file, its folder's place in folders_
    std::vector<std::size_t> next_in_;   // for each folder, how many of its files are taken
    std::vector<std::size_t> busy_;      // for each folder, how many workers convert in it
    std::size_t first_open_ = 0;         // no folder before it has files left
    std::size_t taken_ = 0;
    bool adding_done_ = false;
    bool stopping_ = false;
    zanver::platform::Mutex mutex_;
    zanver::platform::Condition done_;   // a file's outcome is there
    zanver::platform::Condition ready_;  // a file to take is there, or no more will come
    std::vector<std::thread> workers_;
    std::optional<zanver::ReplacementList::Scratch> own_scratch_;  // for files take() converts
};

}  // namespace zanverc
