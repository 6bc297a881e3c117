#include "cli/run_job.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/console.h"
#include "cli/file_conversion.h"
#include "cli/parallel_conversions.h"
#include "cli/run_report.h"
#include "cli/source_tree.h"
#include "cli/standard_streams.h"
#include "core/replacement_list.h"
#include "io/file_error.h"
#include "io/text_files.h"
#include "platform/file_identity.h"
#include "platform/memory.h"

namespace zanverc {

namespace {

// Whether the job is folders alone to walk, whose files can be converted as the walk finds
// them: several at a time, with nothing else said of each file than its outcome.
bool walks_while_converting(const Job& job, std::size_t threads) {
    if (!job.recursive || job.marks || job.files.empty() || threads < 2) return false;
    for (const FileJob& file : job.files)
        if (!file.source.is_file() || !is_folder(file.source.path())) return false;
    return true;
}

// A run's reports of its files and its exit status.
class JobReports {
public:
    explicit JobReports(const Job& job) : job_(job), run_report_(job) {}

    // Reports a file's outcome; false when the run ends here.
    bool reported(const FileJob& file, const FileOutcome& outcome) {
        if (outcome.failure) {
            // The reader of the pipe is gone: end as a filter does, without a word.
            if (file.output.kind() == FileEnd::Kind::standard_output && standard_output_reader_gone()) {
                status_ = exit_file_failed;
                return false;
            }
            report(zanver::with_full_stop(*outcome.failure));
            run_report_.file_failed();
            status_ = exit_file_failed;
        } else if (outcome.compile_failed || outcome.would_change) {
            // The output (if any) is written, but the file did not pass: its marks, then
            // what the compiler or the check said.
            run_report_.file_converted(file, outcome.counts.lines_read, outcome.counts.lines_written,
                                       outcome.counts.marked_lines);
            run_report_.file_compiled(file, outcome.compiler_output, outcome.reports, !outcome.compile_failed);
            status_ = exit_file_failed;
        } else {
            run_report_.file_converted(file, outcome.counts.lines_read, outcome.counts.lines_written,
                                       outcome.counts.marked_lines);
            if (job_.compile) run_report_.file_compiled(file, outcome.compiler_output, outcome.reports, true);
        }
        return true;
    }
    // Files that failed before any conversion (paths a walk could not reach), each reported.
    void failed_before(std::size_t files) {
        for (std::size_t i = 0; i < files; ++i) run_report_.file_failed();
        if (files > 0) status_ = exit_file_failed;
    }
    RunReport& run_report() { return run_report_; }
    ExitStatus status() const { return status_; }

private:
    const Job& job_;
    RunReport run_report_;
    ExitStatus status_ = exit_converted;
};

// How many threads a large source converted on its own may take: the machine's, but one
// under a memory limit, which each thread's stack and heap count against.
std::size_t stretch_threads() { return zanver::platform::memory_is_capped() ? 1 : most_parallel_conversions(); }

// Converts the job's files, side by side where they cannot touch each other.
ExitStatus convert_files(const Job& job, const ListInUse& in_use, JobReports& reports) {
    if (const std::size_t threads = parallel_conversions(job); threads > 1) {
        // Files side by side; what is said of them comes in the job's order all the same.
        ParallelConversions conversions(job, in_use, threads);
        for (const FileJob& file : job.files) conversions.add(file);
        conversions.finish_adding();
        for (std::size_t i = 0; i < job.files.size(); ++i)
            if (!reports.reported(job.files[i], conversions.take(i))) return reports.status();
    } else {
        // The threads a large source's stretches go on need little memory of their own.
        zanver::platform::share_one_heap();
        zanver::ReplacementList::Scratch scratch(in_use.entries);
        for (const FileJob& file : job.files) {
            MarkWatcher marks(reports.run_report(), file);
            if (!reports.reported(file, convert_file(job, file, in_use, scratch,
                                                     reports.run_report().wants_marks() ? &marks : nullptr, nullptr,
                                                     stretch_threads())))
                return reports.status();
        }
    }
    reports.run_report().finish();
    return reports.status();
}

// Walks the job's folders and converts their sources as they are found, each file side by
// side with those before it while the walk tells them apart. What the walks could not reach
// is reported once they are done, before the files' reports, which come in the walk's order.
ExitStatus convert_while_walking(const Job& job, const ListInUse& in_use, std::size_t threads, JobReports& reports) {
    ParallelConversions conversions(job, in_use, threads);
    WalkedFilesApart apart;
    // From the first file that cannot be told apart from those before it on, the files wait
    // for the walk's end, and whether they are converted one after the other.
    std::vector<FileJob> later;
    bool facts_lost = false;
    const SourceFound found = [&](std::string path, const WalkedFile* facts) {
        FileJob file = FileJob::beside(std::move(path));
        if (later.empty() && facts != nullptr && apart.add(*facts)) {
            // No file before it can change it: what the walk knew of it holds.
            conversions.add(std::move(file), *facts);
            return;
        }
        if (later.empty() && facts == nullptr) facts_lost = true;
        later.push_back(std::move(file));
    };
    std::size_t unreachable = 0;
    std::vector<std::string> unreached;
    for (const FileJob& folder : job.files) {
        SourceTree tree = find_sources(folder.source.path(), source_extension(job.dialect), found);
        for (std::string& path : tree.unreachable) unreached.push_back(std::move(path));
    }
    for (const std::string& path : unreached) {
        report(zanver::with_full_stop(zanver::FileError(zanver::FileFailure::cannot_open, path).what()));
        ++unreachable;
    }
    reports.failed_before(unreachable);

    // What the walk could not tell is asked of the system, for all the files together.
    bool later_side_by_side = false;
    if (facts_lost) {
        Job all = job;
        all.files.clear();
        for (std::size_t i = 0; i < conversions.size(); ++i) all.files.push_back(conversions.file(i));
        all.files.insert(all.files.end(), later.begin(), later.end());
        later_side_by_side = parallel_conversions(all) > 1;
    }
    if (later_side_by_side) {
        for (FileJob& file : later) conversions.add(std::move(file));
        later.clear();
    }
    conversions.finish_adding();
    for (std::size_t i = 0; i < conversions.size(); ++i)
        if (!reports.reported(conversions.file(i), conversions.take(i))) return reports.status();
    zanver::ReplacementList::Scratch scratch(in_use.entries);
    for (const FileJob& file : later)
        if (!reports.reported(file, convert_file(job, file, in_use, scratch, nullptr, nullptr, stretch_threads())))
            return reports.status();
    reports.run_report().finish();
    return reports.status();
}

}  // namespace

ExitStatus run_job(Job job, const std::string& list_path) {
    const std::size_t threads = most_parallel_conversions();
    const bool while_walking = walks_while_converting(job, threads);
    // Without a walk under way, the folders are walked first; what the walk cannot reach is
    // reported and counted, and the rest is converted all the same.
    const TreeWalkOutcome walk = while_walking ? TreeWalkOutcome{} : expand_folders(job);

    zanver::ReplacementList list;
    try {
        // Loaded before any run, so an unreadable list leaves every output untouched.
        zanver::load_spisok(list, list_path);
    } catch (const zanver::FileError& error) {
        // What a walk could not reach is said first all the same.
        if (while_walking) expand_folders(job);
        report(zanver::with_full_stop(error.what()));
        return exit_file_failed;
    }
    JobReports reports(job);
    reports.failed_before(walk.failed_paths);

    // The list file, looked at once: an output that would overwrite it fails on its own.
    const ListInUse in_use{list, zanver::platform::regular_file_identity(list_path)};
    return while_walking ? convert_while_walking(job, in_use, threads, reports) : convert_files(job, in_use, reports);
}

}  // namespace zanverc
