#include "cli/parallel_conversions.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "cli/file_keys.h"
#include "core/replacement_list.h"
#include "platform/file_identity.h"
#include "platform/paths.h"

namespace zanverc {

namespace {

// The most threads worth starting: a few cores' worth of files at a time.
constexpr std::size_t most_threads = 8;

}  // namespace

std::size_t most_parallel_conversions() {
    return std::min<std::size_t>(std::thread::hardware_concurrency(), most_threads);
}

bool WalkedFilesApart::add(const WalkedFile& file) {
    const bool source_apart = add(file.source);
    const bool output_apart = file.output_exists ? add(file.output) : places_.insert(file.output_place).second;
    return source_apart && output_apart;
}

std::size_t parallel_conversions(const Job& job) {
    const std::size_t cores = std::thread::hardware_concurrency();
    if (job.files.size() < 2 || cores < 2 || job.marks) return 1;
    // A source converted twice (under any names), an output that is another file's source
    // or output, or a source that a file before it is yet to write: one after the other.
    if (job.walked.size() == job.files.size()) {
        // The walk has told who every file is: nothing to ask the system again.
        WalkedFilesApart files;
        for (const WalkedFile& file : job.walked)
            if (!files.add(file)) return 1;
        return std::min({cores, most_threads, job.files.size()});
    }
    FileKeys keys;
    if (!keys.usable()) return 1;
    for (const FileJob& file : job.files) {
        if (!file.source.is_file() || !file.output.is_file()) return 1;
        if (!keys.add_existing_or_named(file.source.path()) || !keys.add_named_and_existing(file.output.path()))
            return 1;
    }
    return std::min({cores, most_threads, job.files.size()});
}

ParallelConversions::ParallelConversions(const Job& job, const ListInUse& list, std::size_t threads)
    : job_(job), list_(list), threads_(threads) {
    workers_.reserve(threads);
}

ParallelConversions::~ParallelConversions() {
    {
        const std::lock_guard<zanver::platform::Mutex> lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void ParallelConversions::add(FileJob file, std::optional<WalkedFile> walked) {
    {
        const std::lock_guard<zanver::platform::Mutex> lock(mutex_);
        files_.push_back(std::move(file));
        walked_.push_back(std::move(walked));
        outcomes_.emplace_back();
        const std::string_view output = files_.back().output.name();
        const std::size_t cut = output.find_last_of(zanver::platform::name_starts_after);
        const std::string_view folder = cut == std::string_view::npos ? std::string_view() : output.substr(0, cut);
        const auto [place, added] = places_.try_emplace(folder, folders_.size());
        if (added) {
            folders_.emplace_back();
            next_in_.push_back(0);
            busy_.push_back(0);
        }
        folders_[place->second].push_back(files_.size() - 1);
        folder_of_.push_back(place->second);
        // A folder whose files were all taken has one again.
        first_open_ = std::min(first_open_, place->second);
    }
    ready_.notify_one();
    // One worker more for each file, up to the most asked for.
    if (workers_.size() < threads_) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // Fewer threads than asked for (none, even: take() then converts each file itself).
            threads_ = workers_.size();
        }
    }
}

void ParallelConversions::finish_adding() {
    {
        const std::lock_guard<zanver::platform::Mutex> lock(mutex_);
        adding_done_ = true;
    }
    ready_.notify_all();
}

void ParallelConversions::work() {
    zanver::ReplacementList::Scratch scratch(list_.entries);
    std::unique_lock<zanver::platform::Mutex> lock(mutex_);
    for (;;) {
        ready_.wait(lock, [&] { return stopping_ || adding_done_ || taken_ < files_.size(); });
        if (stopping_) return;
        if (taken_ == files_.size()) {
            if (adding_done_) return;
            continue;
        }
        const std::size_t index = take_next();
        const FileJob& file = files_[index];
        const std::optional<WalkedFile>& walked = walked_[index];
        lock.unlock();
        FileOutcome outcome;
        try {
            outcome = convert_file(job_, file, list_, scratch, nullptr, walked ? &*walked : nullptr);
        } catch (...) {
            outcome.escaped = std::current_exception();
        }
        lock.lock();
        outcomes_[index] = std::move(outcome);
        --busy_[folder_of_[index]];
        done_.notify_all();
    }
}

void ParallelConversions::mark_taken(std::size_t index) {
    const std::size_t folder = folder_of_[index];
    assert(folders_[folder][next_in_[folder]] == index);
    ++next_in_[folder];
    ++busy_[folder];
    ++taken_;
}

std::size_t ParallelConversions::take_next() {
    while (next_in_[first_open_] == folders_[first_open_].size()) ++first_open_;
    // Folders whose files come far after the first left wait, so that the outcomes held for
    // their turn stay few.
    constexpr std::size_t reach = 1024;
    const std::size_t first_left = folders_[first_open_][next_in_[first_open_]];
    std::size_t chosen = first_open_;
    for (std::size_t folder = first_open_; folder < folders_.size() && folders_[folder].front() < first_left + reach;
         ++folder) {
        if (busy_[folder] == 0 && next_in_[folder] < folders_[folder].size()) {
            chosen = folder;
            break;
        }
    }
    const std::size_t index = folders_[chosen][next_in_[chosen]];
    mark_taken(index);
    return index;
}

FileOutcome ParallelConversions::take(std::size_t index) {
    std::unique_lock<zanver::platform::Mutex> lock(mutex_);
    const std::size_t folder = folder_of_[index];
    if (next_in_[folder] < folders_[folder].size() && folders_[folder][next_in_[folder]] == index) {
        // No worker has begun it (every file before it is taken): converted here.
        mark_taken(index);
        const FileJob& file = files_[index];
        const std::optional<WalkedFile>& walked = walked_[index];
        lock.unlock();
        if (!own_scratch_) own_scratch_.emplace(list_.entries);
        FileOutcome outcome = convert_file(job_, file, list_, *own_scratch_, nullptr, walked ? &*walked : nullptr);
        lock.lock();
        --busy_[folder];
        return outcome;
    }
    done_.wait(lock, [&] { return outcomes_[index].has_value(); });
    FileOutcome outcome = std::move(*outcomes_[index]);
    outcomes_[index].reset();
    lock.unlock();
    if (outcome.escaped) std::rethrow_exception(outcome.escaped);
    return outcome;
}

}  // namespace zanverc
