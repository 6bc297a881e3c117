#pragma once
// Many files of a job converted side by side on worker threads, with their outcomes handed
// back in the job's order.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "cli/file_conversion.h"
#include "cli/job.h"

namespace zanverc {

// How many files of the job may be converted at the same time: 1 unless the job has
// several files, no standard stream, no marks to report, and no file that is another's
// output (or two outputs that are one file), so that no conversion can see another's work.
std::size_t parallel_conversions(const Job& job);

// Converts the job's files on `threads` worker threads, all sharing the list. take(i)
// waits for file i; the files are taken in order, each once.
class ParallelConversions {
public:
    // `list` must outlive the conversions.
    ParallelConversions(const Job& job, const ListInUse& list, std::size_t threads);
    // Lets the conversions under way end and starts no more.
    ~ParallelConversions();
    ParallelConversions(const ParallelConversions&) = delete;
    ParallelConversions& operator=(const ParallelConversions&) = delete;

    FileOutcome take(std::size_t index);

private:
    void work();

    // The next file to convert, taken from a folder no other worker is converting in where
    // there is one (workers creating in one folder wait on each other in the system).
    std::size_t take_next();

    const Job& job_;
    const ListInUse& list_;  // applying a list leaves it as it is
    std::vector<std::optional<FileOutcome>> outcomes_;
    // The job's files by the folder of their output, folders in the order they first come.
    std::vector<std::vector<std::size_t>> folders_;
    std::vector<std::size_t> folder_of_;  // for each file, its folder's place in folders_
    std::vector<std::size_t> next_in_;    // for each folder, how many of its files are taken
    std::vector<std::size_t> busy_;       // for each folder, how many workers convert in it
    std::size_t first_open_ = 0;          // the first folder with files left
    std::size_t taken_ = 0;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable done_;
    std::vector<std::thread> workers_;
};

}  // namespace zanverc
