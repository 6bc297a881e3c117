#pragma once
// Runs a program to its end and keeps what it printed and how it ended.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zanver::test {

struct ProcessResult {
    int exit_status = -1;  // the exit code, or 128 + the signal that ended it
    std::string out;       // everything written to stdout
    std::string err;       // everything written to stderr
};

// Starts `program` with `arguments` in `working_folder`, stdin closed off, and waits for it.
// A non-zero `address_space_limit` caps the child's memory, in bytes; a non-zero
// `file_size_limit` caps the size of any file it writes, with SIGXFSZ ignored, so a write
// past the cap fails with EFBIG instead of killing the child.
ProcessResult run_process(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& working_folder, std::size_t address_space_limit = 0,
                          std::size_t file_size_limit = 0);
// The limits are POSIX ones; on Windows both must stay 0. There a child that has not ended
// within a minute is ended and reported with exit_status -1.

// The same with standard input read from the file `input`, as a shell's "< input" gives it.
ProcessResult run_process_with_input(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                     const std::filesystem::path& working_folder, const std::filesystem::path& input);

#ifdef _WIN32
// Starts `program` with `line` (UTF-8, the program's own name first) as its whole command
// line, exactly as typed, so a test can give lines the quoting of run_process never makes.
ProcessResult run_command_line(const std::filesystem::path& program, std::string_view line,
                               const std::filesystem::path& working_folder);
#endif

}  // namespace zanver::test
