#include "cli/session.h"

#include "cli/console.h"
#include "cli/run_report.h"
#include "engine/file_error.h"
#include "engine/run.h"

namespace zanverc {

ExitStatus run_job(const Job& job, const std::string& list_path) {
    zanver::Conversion conversion;
    try {
        // Loaded before any run, so an unreadable list leaves every output untouched.
        zanver::load_spisok(conversion.Spisok_main, list_path);
    } catch (const zanver::FileError& error) {
        report(zanver::error_box_text(error));
        return exit_file_failed;
    }
    zanver::QuietHost host(job.debug);
    RunReport run_report(job);
    ExitStatus status = exit_converted;
    for (const FileJob& file : job.files) {
        try {
            zanver::convert(job.dialect, conversion, {file.source_path, file.ssl_path}, host);
        } catch (const zanver::FileError& error) {
            report(zanver::error_box_text(error));
            run_report.file_failed();
            status = exit_file_failed;
            continue;
        }
        if (run_report.wants_marks())
            for (std::size_t i = 0; i < conversion.end_main.size(); ++i)
                run_report.output_line(file, i + 1, conversion.end_main.line(i), std::nullopt);
        run_report.file_converted(file, conversion.t_main.size(), conversion.end_main.size(),
                                  zanver::count_marked_lines(conversion.end_main));
    }
    run_report.finish();
    return status;
}

}  // namespace zanverc
