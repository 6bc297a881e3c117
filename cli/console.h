#pragma once
// Everything zanverc writes: errors and progress lines on stderr, help and version on stdout.
#include <cstddef>
#include <string_view>

#include "cli/job.h"

namespace zanverc {

// "zanverc: " followed by the text, on stderr.
void report(std::string_view text);

// A long-form command line problem, followed by the usage hint.
void report_wrong_options(std::string_view problem);

// The --verbose line of a converted file.
void report_converted(const FileJob& file, std::size_t lines_read, std::size_t lines_written, std::size_t marked_lines);

// The --verbose totals at the end of a run.
void report_totals(std::size_t converted_files, std::size_t all_files, std::size_t lines_read,
                   std::size_t lines_written, std::size_t marked_lines);

// Lines already formed (the --marks report), on stderr as they are.
void report_text(std::string_view text);

// Usage and version on stdout; false when stdout did not take them (a full disk, /dev/full).
bool print_help();
bool print_version();

}  // namespace zanverc
