#include "cli/session.h"

#include "cli/console.h"
#include "engine/file_error.h"
#include "engine/run.h"

namespace zanverc {

ExitStatus run_job(const Job& job, const std::string& list_path) {
    zanver::Conversion conversion;
    try {
        // Loaded before any run, so an unreadable list leaves every output untouched.
        zanver::load_spisok(conversion.Spisok_main, list_path);
    } catch (const zanver::FileError& error) {
        report(zanver::with_full_stop(error.what()));
        return exit_file_failed;
    }
    zanver::QuietHost host(job.debug);
    ExitStatus status = exit_converted;
    for (const FileJob& file : job.files) {
        try {
            zanver::convert(job.dialect, conversion, {file.source_path, file.ssl_path}, host);
        } catch (const zanver::FileError& error) {
            report(zanver::with_full_stop(error.what()));
            status = exit_file_failed;
            continue;
        }
        if (job.verbose)
            report_converted(file, conversion.t_main.size(), conversion.end_main.size(),
                             zanver::count_marked_lines(conversion.end_main));
    }
    return status;
}

}  // namespace zanverc
