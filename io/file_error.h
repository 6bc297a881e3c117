#pragma once
// The one failure type of the program: a file that could not be read or written.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zanver {

enum class FileFailure {
    cannot_open,
    cannot_create,
    unable_to_write,
    too_big,           // a source past the read limits (read_limits.h), or one that does not fit in memory
    output_is_source,  // the output names the source file itself; raised before anything is written
    output_is_list,    // the output names the replacement list in use; raised before anything is written
    line_grows,        // the replacement list grows a source line past the line limit (read_limits.h)
    out_of_memory,     // a legal source whose run does not fit in memory
};

class FileError : public std::runtime_error {
public:
    FileError(FileFailure failure, std::string file_name);
    // A failure that names a line of the file too (line_grows).
    FileError(FileFailure failure, std::string file_name, std::size_t line);

    FileFailure failure() const noexcept { return failure_; }
    const std::string& file_name() const noexcept { return file_name_; }
    // The 1-based line the failure names; 0 when it names none.
    std::size_t line() const noexcept { return line_; }
    // "Cannot open file %s" and its siblings, with %s not yet filled in (a line number is);
    // whoever fills it in shows the name through quoted_name().
    const char* message_template() const noexcept { return template_.c_str(); }

private:
    FileFailure failure_;
    std::string file_name_;
    std::size_t line_ = 0;
    std::string template_;
};

// The message with the file name filled in, quoted as quoted_name() does where it holds
// control bytes, and with the line number filled in where the message names one.
std::string error_message(FileFailure failure, const std::string& file_name, std::size_t line = 0);

// A message as the user reads it, from the window and from zanverc alike: with a full
// stop added unless it already ends in a byte that sorts at or before '.'.
std::string with_full_stop(std::string_view message);

}  // namespace zanver
