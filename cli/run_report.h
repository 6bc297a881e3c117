#pragma once
// What zanverc tells about the files of a run besides their errors: the --verbose line of
// each file and the totals at the end, and the --marks lines after each file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cli/job.h"
#include "core/line_sink.h"

namespace zanverc {

class RunReport {
public:
    explicit RunReport(const Job& job)
        : verbose_(job.verbose), marks_(job.marks), compile_(job.compile), style_(job.diagnostics) {}

    // Whether the output lines need to be looked at for marks.
    bool wants_marks() const { return marks_; }

    // An output line of the file being converted (1-based `output_line`), with the source
    // line it came from when that is known. Marked lines are kept for file_converted.
    void output_line(const FileJob& file, std::size_t output_line, std::string_view text,
                     std::optional<std::size_t> source_line);

    // The file is written: its marks, then its --verbose line.
    void file_converted(const FileJob& file, std::size_t lines_read, std::size_t lines_written,
                        std::size_t marked_lines);
    // The output of a converted file went through the compiler (or the check): with -v what
    // the compiler printed, as it came, then the report lines and, with -v, a line for it.
    // A file that did not pass counts as failed.
    void file_compiled(const FileJob& file, const std::string& compiler_output, const std::string& reports,
                       bool passed);
    // The file failed; its error is reported already. Marks kept for it are dropped.
    void file_failed();

    // The --verbose totals, once at the end.
    void finish() const;

private:
    bool verbose_;
    bool marks_;
    bool compile_;
    zanver::DiagnosticStyle style_;
    std::size_t compiled_files_ = 0;
    std::size_t failed_after_conversion_ = 0;
    std::string pending_marks_;
    std::size_t converted_files_ = 0;
    std::size_t failed_files_ = 0;
    std::size_t lines_read_ = 0;
    std::size_t lines_written_ = 0;
    std::size_t marked_lines_ = 0;
};

// Watches the output lines of one file for the run's report, numbering them from 1.
class MarkWatcher final : public zanver::LineSink {
public:
    MarkWatcher(RunReport& report, const FileJob& file) : report_(report), file_(file) {}
    // `source_line` 0 is a header line, which comes from no source line.
    void append(std::string_view line, std::size_t source_line) override {
        report_.output_line(file_, ++written_, line,
                            source_line == 0 ? std::nullopt : std::optional<std::size_t>(source_line));
    }

private:
    RunReport& report_;
    const FileJob& file_;
    std::size_t written_ = 0;
};

}  // namespace zanverc
