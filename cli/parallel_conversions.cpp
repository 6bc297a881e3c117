#include "cli/parallel_conversions.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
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

std::size_t parallel_conversions(const Job& job) {
    const std::size_t cores = std::thread::hardware_concurrency();
    if (job.files.size() < 2 || cores < 2 || job.marks) return 1;
    // A source converted twice (under any names), an output that is another file's source
    // or output, or a source that a file before it is yet to write: one after the other.
    if (job.walked.size() == job.files.size()) {
        // The walk has told who every file is: nothing to ask the system again.
        std::set<std::pair<std::uint64_t, std::uint64_t>> files;
        std::set<std::string_view> places;
        const auto add = [&](const zanver::platform::FileIdentity& identity) {
            return files.insert({identity.volume, identity.index}).second;
        };
        for (const WalkedFile& file : job.walked) {
            if (!add(file.source)) return 1;
            if (file.output_exists ? !add(file.output) : !places.insert(file.output_place).second) return 1;
        }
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
    : job_(job), list_(list), outcomes_(job.files.size()), folder_of_(job.files.size()) {
    std::unordered_map<std::string_view, std::size_t> places;
    for (std::size_t i = 0; i < job.files.size(); ++i) {
        const std::string_view output = job.files[i].output.name();
        const std::size_t cut = output.find_last_of(zanver::platform::name_starts_after);
        const std::string_view folder = cut == std::string_view::npos ? std::string_view() : output.substr(0, cut);
        const auto [place, added] = places.try_emplace(folder, folders_.size());
        if (added) folders_.emplace_back();
        folders_[place->second].push_back(i);
        folder_of_[i] = place->second;
    }
    next_in_.assign(folders_.size(), 0);
    busy_.assign(folders_.size(), 0);
    workers_.reserve(threads);
    try {
        for (std::size_t t = 0; t < threads; ++t) workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // Fewer threads than asked for (none, even: take() then converts each file itself).
    }
}

ParallelConversions::~ParallelConversions() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    for (std::thread& worker : workers_) worker.join();
}

void ParallelConversions::work() {
    zanver::ReplacementList::Scratch scratch(list_.entries);
    for (;;) {
        std::size_t index = 0;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_ || taken_ == job_.files.size()) return;
            index = take_next();
        }
        FileOutcome outcome;
        try {
            outcome = convert_file(job_, job_.files[index], list_, scratch, nullptr);
        } catch (...) {
            outcome.escaped = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            outcomes_[index] = std::move(outcome);
            --busy_[folder_of_[index]];
        }
        done_.notify_all();
    }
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
    ++busy_[chosen];
    ++taken_;
    return folders_[chosen][next_in_[chosen]++];
}

FileOutcome ParallelConversions::take(std::size_t index) {
    if (workers_.empty()) {
        zanver::ReplacementList::Scratch scratch(list_.entries);
        return convert_file(job_, job_.files[index], list_, scratch, nullptr);
    }
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return outcomes_[index].has_value(); });
    FileOutcome outcome = std::move(*outcomes_[index]);
    outcomes_[index].reset();
    lock.unlock();
    if (outcome.escaped) std::rethrow_exception(outcome.escaped);
    return outcome;
}

}  // namespace zanverc
