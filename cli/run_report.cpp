/*
 * Gathers what a run reports about its files besides their errors: counts, the --verbose lines and
 * the --marks lines. While a file converts, output_line builds that file's mark lines in
 * pending_marks_. The file's end then prints them (file_converted) or drops them (file_failed). So
 * one file's output_line calls must come before that file's end call and after the previous
 * file's. finish prints the totals once.
 */
#include "cli/run_report.h"

#include "cli/console.h"
#include "cli/marks.h"
#include "io/quoted_name.h"

namespace zanverc {

void RunReport::output_line(const FileJob& file, std::size_t output_line, std::string_view text,
                            std::optional<std::size_t> source_line) {
    if (!marks_) return;
    if (const std::optional<Mark> mark = find_mark(text))
        pending_marks_ += mark_report(zanver::quoted_name(file.output.name()), output_line, *mark,
                                      zanver::quoted_name(file.source.name()), source_line, style_);
}

void RunReport::file_converted(const FileJob& file, std::size_t lines_read, std::size_t lines_written,
                               std::size_t marked_lines) {
    // A file's marks come out before its --verbose line. The clear leaves the next file starting
    // with no kept marks.
    report_text(pending_marks_);
    pending_marks_.clear();
    ++converted_files_;
    lines_read_ += lines_read;
    lines_written_ += lines_written;
    marked_lines_ += marked_lines;
    if (verbose_) report_converted(file, lines_read, lines_written, marked_lines);
}

void RunReport::file_compiled(const FileJob& file, const std::string& compiler_output, const std::string& reports,
                              bool passed) {
    if (verbose_ && !compiler_output.empty()) {
        report_text(compiler_output);
        if (compiler_output.back() != '\n') report_text("\n");
    }
    report_text(reports);
    if (passed && compile_) ++compiled_files_;
    // A file that fails here was already counted in converted_files_ by file_converted, so the
    // failure is also counted in failed_after_conversion_ so that finish can avoid counting it
    // twice.
    if (!passed) {
        ++failed_after_conversion_;
        ++failed_files_;
    }
    if (verbose_ && compile_)
        report_text(zanver::quoted_name(file.output.name()) + (passed ? ": compiled\n" : ": not compiled\n"));
}

void RunReport::file_failed() {
    pending_marks_.clear();
    ++failed_files_;
}

void RunReport::finish() const {
    if (verbose_)
        report_totals(converted_files_, converted_files_ + failed_files_ - failed_after_conversion_, lines_read_,
                      lines_written_, marked_lines_);
    if (verbose_ && compile_)
        report_text("total: " + std::to_string(converted_files_) + " converted, " + std::to_string(compiled_files_) +
                    " compiled, " + std::to_string(failed_files_) + " failed\n");
}

}  // namespace zanverc
