#include "cli/session.h"

#include <cstdio>

#include "cli/console.h"
#include "cli/run_report.h"
#include "cli/standard_streams.h"
#include "engine/byte_stream.h"
#include "engine/file_error.h"
#include "engine/replacement_list.h"
#include "engine/run.h"

namespace zanverc {

namespace {

zanver::ByteReader open_source(const FileJob& file) {
    if (file.from_standard_input) return zanver::ByteReader(stdin, file.source_path);
    return zanver::ByteReader::open(file.source_path);
}

zanver::ByteWriter open_output(const FileJob& file) {
    if (file.to_standard_output) return zanver::ByteWriter(stdout, file.ssl_path);
    return zanver::ByteWriter::create(file.ssl_path);
}

}  // namespace

ExitStatus run_job(const Job& job, const std::string& list_path) {
    zanver::ReplacementList list;
    try {
        // Loaded before any run, so an unreadable list leaves every output untouched.
        zanver::load_spisok(list, list_path);
    } catch (const zanver::FileError& error) {
        report(zanver::with_full_stop(error.what()));
        return exit_file_failed;
    }
    zanver::QuietHost host(job.debug);
    RunReport run_report(job);
    ExitStatus status = exit_converted;
    for (const FileJob& file : job.files) {
        zanver::RunCounts counts;
        try {
            zanver::ByteReader source = open_source(file);
            zanver::ByteWriter output = open_output(file);
            MarkWatcher marks(run_report, file);
            counts = zanver::convert_stream(job.dialect, source, output, list, host,
                                            run_report.wants_marks() ? &marks : nullptr);
        } catch (const zanver::FileError& error) {
            // The reader of the pipe is gone: end as a filter does, without a word.
            if (file.to_standard_output && standard_output_reader_gone()) return exit_file_failed;
            report(zanver::with_full_stop(error.what()));
            run_report.file_failed();
            status = exit_file_failed;
            continue;
        }
        run_report.file_converted(file, counts.lines_read, counts.lines_written, counts.marked_lines);
    }
    run_report.finish();
    return status;
}

}  // namespace zanverc
