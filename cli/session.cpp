#include "cli/session.h"

#include <new>

#include "cli/console.h"
#include "engine/byte_stream.h"
#include "engine/file_error.h"
#include "engine/replacement_list.h"
#include "engine/run.h"

namespace zanverc {

ExitStatus run_job(const Job& job, const std::string& list_path) {
    zanver::ReplacementList list;
    try {
        // Loaded before any run, so an unreadable list leaves every output untouched.
        zanver::load_spisok(list, list_path);
    } catch (const zanver::FileError& error) {
        report(zanver::error_box_text(error));
        return exit_file_failed;
    }
    zanver::QuietHost host(job.debug);
    ExitStatus status = exit_converted;
    for (const FileJob& file : job.files) {
        zanver::RunCounts counts;
        try {
            zanver::ByteReader source = zanver::ByteReader::open(file.source_path);
            zanver::ByteWriter output = zanver::ByteWriter::create(file.ssl_path);
            counts = zanver::convert_stream(job.dialect, source, output, list, host);
        } catch (const zanver::FileError& error) {
            report(zanver::error_box_text(error));
            status = exit_file_failed;
            continue;
        }
        if (job.verbose) report_converted(file, counts.lines_read, counts.lines_written, counts.marked_lines);
    }
    return status;
}

}  // namespace zanverc
