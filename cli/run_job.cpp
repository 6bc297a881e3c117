#include "cli/run_job.h"

#include <cstddef>

#include "cli/console.h"
#include "cli/file_conversion.h"
#include "cli/parallel_conversions.h"
#include "cli/run_report.h"
#include "cli/standard_streams.h"
#include "core/replacement_list.h"
#include "io/file_error.h"
#include "io/text_files.h"
#include "platform/file_identity.h"

namespace zanverc {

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

    // The list file, looked at once: an output that would overwrite it fails on its own.
    const ListInUse in_use{list, zanver::platform::regular_file_identity(list_path)};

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
        } else if (outcome.compile_failed || outcome.would_change) {
            // The output (if any) is written, but the file did not pass: its marks, then
            // what the compiler or the check said.
            run_report.file_converted(file, outcome.counts.lines_read, outcome.counts.lines_written,
                                      outcome.counts.marked_lines);
            run_report.file_compiled(file, outcome.compiler_output, outcome.reports, !outcome.compile_failed);
            status = exit_file_failed;
        } else {
            run_report.file_converted(file, outcome.counts.lines_read, outcome.counts.lines_written,
                                      outcome.counts.marked_lines);
            if (job.compile) run_report.file_compiled(file, outcome.compiler_output, outcome.reports, true);
        }
        return true;
    };
    if (const std::size_t threads = parallel_conversions(job); threads > 1) {
        // Files side by side; what is said of them comes in the job's order all the same.
        ParallelConversions conversions(job, in_use, threads);
        for (std::size_t i = 0; i < job.files.size(); ++i)
            if (!reported(job.files[i], conversions.take(i))) return status;
    } else {
        zanver::ReplacementList::Scratch scratch(list);
        for (const FileJob& file : job.files) {
            MarkWatcher marks(run_report, file);
            if (!reported(file, convert_file(job, file, in_use, scratch, run_report.wants_marks() ? &marks : nullptr)))
                return status;
        }
    }
    run_report.finish();
    return status;
}

}  // namespace zanverc
