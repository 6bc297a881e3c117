#include "cli/session.h"

#include <cstddef>
#include <vector>

#include "cli/console.h"
#include "cli/file_conversion.h"
#include "cli/run_report.h"
#include "cli/standard_streams.h"
#include "core/replacement_list.h"
#include "io/file_error.h"
#include "io/text_files.h"
#include "platform/platform.h"

namespace zanverc {

namespace {

// The files of the job whose output is the list file, under whatever name.
std::vector<bool> outputs_that_are_the_list(const Job& job, const std::string& list_path) {
    std::vector<bool> refused(job.files.size(), false);
    const auto list = zanver::platform::regular_file_identity(list_path);
    if (!list) return refused;
    for (std::size_t i = 0; i < job.files.size(); ++i) {
        const FileEnd& output = job.files[i].output;
        refused[i] = output.is_file() && zanver::platform::regular_file_identity(output.path()) == list;
    }
    return refused;
}

}  // namespace

ExitStatus run_job(const Job& job, const std::string& list_path, std::size_t failed_before) {
    zanver::ReplacementList list;
    try {
        // Loaded before any run, so an unreadable list leaves every output untouched.
        zanver::load_spisok(list, list_path);
    } catch (const zanver::FileError& error) {
        report(zanver::with_full_stop(error.what()));
        return exit_file_failed;
    }
    RunReport run_report(job);
    for (std::size_t i = 0; i < failed_before; ++i) run_report.file_failed();
    ExitStatus status = failed_before == 0 ? exit_converted : exit_file_failed;

    // Outputs that would overwrite the list in use fail on their own; the others are run.
    const std::vector<bool> refused = outputs_that_are_the_list(job, list_path);
    Job runnable = job;
    runnable.files.clear();
    for (std::size_t i = 0; i < job.files.size(); ++i)
        if (!refused[i]) runnable.files.push_back(job.files[i]);
    const auto refusal = [](const FileJob& file) {
        FileOutcome outcome;
        outcome.failure = zanver::error_message(zanver::FileFailure::output_is_list, std::string(file.output.name()));
        return outcome;
    };

    // Reports a file's outcome; false when the run ends here.
    const auto reported = [&](const FileJob& file, const FileOutcome& outcome) {
        if (outcome.failure) {
            // The reader of the pipe is gone: end as a filter does, without a word.
            if (file.output.kind() == FileEnd::Kind::standard_output && standard_output_reader_gone()) {
                status = exit_file_failed;
                return false;
            }
            report(zanver::with_full_stop(*outcome.failure));
            run_report.file_failed();
            status = exit_file_failed;
        } else {
            run_report.file_converted(file, outcome.counts.lines_read, outcome.counts.lines_written,
                                      outcome.counts.marked_lines);
        }
        return true;
    };
    if (const std::size_t threads = parallel_conversions(runnable); threads > 1) {
        // Files side by side; what is said of them comes in the job's order all the same.
        ParallelConversions conversions(runnable, list, threads);
        for (std::size_t i = 0, taken = 0; i < job.files.size(); ++i)
            if (!reported(job.files[i], refused[i] ? refusal(job.files[i]) : conversions.take(taken++))) return status;
    } else {
        for (std::size_t i = 0; i < job.files.size(); ++i) {
            const FileJob& file = job.files[i];
            MarkWatcher marks(run_report, file);
            const FileOutcome outcome =
                refused[i] ? refusal(file)
                           : convert_file(runnable, file, list, run_report.wants_marks() ? &marks : nullptr);
            if (!reported(file, outcome)) return status;
        }
    }
    run_report.finish();
    return status;
}

}  // namespace zanverc
