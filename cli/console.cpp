/*
 * Forms every line zanverc writes for its user: problems and --verbose lines go to stderr with
 * their results ignored, while help and version go to stdout and tell whether they were taken. All
 * writing passes through write_text, so text is sent exactly as formed. report adds the "zanverc:
 * " prefix, and report_wrong_options builds on it with the synopsis and a pointer to --help.
 */
#include "cli/console.h"

#include <cstdio>
#include <string>

#include "cli/console_stream.h"
#include "io/quoted_name.h"

namespace zanverc {

namespace {

// Two lines, the batch form then the long form; they follow every wrong-options message and open
// the help.
constexpr std::string_view synopsis =
    "Usage: zanverc /ipp|+ipp|/ruby|+ruby SOURCE\n"
    "       zanverc --ipp|--ruby [--debug] [--list FILE] [-o OUTPUT] [-v] [--marks] [-r] SOURCE...\n";

// Printed right after synopsis by print_help; the escaped backslashes print as single ones, and
// the exit statuses listed are the values of ExitStatus.
constexpr std::string_view help_body =
    "\n"
    "Converts Fallout 2 script sources in the ipp or Ruby dialect into BIS scripts.\n"
    "Each SOURCE becomes SOURCE.ssl; nothing is printed when all goes well.\n"
    "A SOURCE of - reads standard input and writes standard output unless -o names a file.\n"
    "--compile also compiles each output with the SSL compiler into NAME.int.\n"
    "\n"
    "Batch form, as the window program takes it:\n"
    "  /ipp, /ruby        the dialect (letters in any case)\n"
    "  +ipp, +ruby        the same with debugging on, when typed in lower case\n"
    "  The replacement list is ippmain.txt or rubymain.txt in zanverc's own folder.\n"
    "\n"
    "Options:\n"
    "  --ipp, --ruby      the dialect of the sources\n"
    "  --debug            comment out the routine bodies, for debugging\n"
    "  --list FILE        read the replacement list from FILE\n"
    "  -o, --output FILE  write the output to FILE (one SOURCE only); - is standard output\n"
    "  -r, --recursive    a SOURCE folder stands for every file below it whose name ends\n"
    "                     in .ipp (--ipp) or .rb (--ruby), in any case; each becomes\n"
    "                     NAME.ssl beside it\n"
    "  -v, --verbose      one line per converted file and a total on standard error\n"
    "  --marks            one line per output line marked \"*???\" on standard error, as\n"
    "                     OUTPUT:LINE:COLUMN: warning: ..., for editors to jump to\n"
    "  --check            write nothing: name each output that is missing or would\n"
    "                     change (status 1 if any); with --compile also compile the\n"
    "                     text it would hold, keeping no .int\n"
    "  --compile          compile each output with the SSL compiler into NAME.int\n"
    "                     (door.ipp -> door.ipp.ssl -> door.int); its errors are shown\n"
    "                     on the output line and the source line they came from\n"
    "  --compiler PATH    the compiler (default: $ZANVER_COMPILER, then compile.exe or\n"
    "                     sslc beside zanverc, then sslc on the PATH)\n"
    "  --compiler-option OPTION\n"
    "                     pass OPTION to the compiler too (repeatable), e.g. -O2\n"
    "  --int-dir DIR      put the .int files into DIR\n"
    "  --compile-time-limit SECONDS\n"
    "                     stop a compile after SECONDS (default 120)\n"
    "  --eol lf|crlf      line ends of the outputs (default crlf)\n"
    "  --include-style slash|backslash\n"
    "                     write the template's includes as \"../headers/define.h\"\n"
    "                     (default backslash, \"..\\headers\\define.h\")\n"
    "  --diagnostics gcc|github\n"
    "                     report marks and compiler errors as FILE:LINE:COL: (gcc, the\n"
    "                     default) or as GitHub Actions commands (::error file=...)\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "  --                 end of options\n"
    "\n"
    "Exit status: 0 every file converted, 1 a file failed, 2 wrong command line.\n";

// The result is dropped, so a failed write to stderr goes unnoticed by every caller here.
void write(std::FILE* stream, std::string_view text) { write_text(stream, text); }

// The whole text on stdout, flushed, so a failure shows before the program ends.
bool print(std::string_view text) { return write_text(stdout, text) && std::fflush(stdout) == 0; }

}  // namespace

// Built as one string and written in one call: "no source file given" becomes "zanverc: no source
// file given\n".
void report(std::string_view text) {
    std::string line = "zanverc: ";
    line += text;
    line += '\n';
    write(stderr, line);
}

// The problem, the synopsis, then the --help hint, each on stderr in that order.
void report_wrong_options(std::string_view problem) {
    report(problem);
    write(stderr, synopsis);
    write(stderr, "Try 'zanverc --help' for more information.\n");
}

// For example "door.ipp -> door.ipp.ssl: read 120, written 118, marked 2"; both names pass through
// quoted_name like the names in other messages.
void report_converted(const FileJob& file, std::size_t lines_read, std::size_t lines_written,
                      std::size_t marked_lines) {
    std::string line = zanver::quoted_name(file.source.name()) + " -> " + zanver::quoted_name(file.output.name()) +
                       ": read " + std::to_string(lines_read) + ", written " + std::to_string(lines_written) +
                       ", marked " + std::to_string(marked_lines) + '\n';
    write(stderr, line);
}

// For example "total: 3 of 4 files converted, ...": converted_files counts the files that
// succeeded, all_files every file of the job.
void report_totals(std::size_t converted_files, std::size_t all_files, std::size_t lines_read,
                   std::size_t lines_written, std::size_t marked_lines) {
    std::string line = "total: " + std::to_string(converted_files) + " of " + std::to_string(all_files) +
                       " files converted, read " + std::to_string(lines_read) + ", written " +
                       std::to_string(lines_written) + ", marked " + std::to_string(marked_lines) + '\n';
    write(stderr, line);
}

// No prefix and no newline are added: the text carries its own line ends.
void report_text(std::string_view text) { write(stderr, text); }

// Synopsis and body are joined into one text, so one write and one flush cover the whole help.
bool print_help() { return print(std::string(synopsis) + std::string(help_body)); }

// ZANVERC_VERSION is a string literal joined at compile time, so the build must define it.
bool print_version() { return print("zanverc " ZANVERC_VERSION "\n"); }

}  // namespace zanverc
