#pragma once
// The one failure type of the program: a file that could not be read or written.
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
};

class FileError : public std::runtime_error {
public:
    FileError(FileFailure failure, std::string file_name);

    FileFailure failure() const noexcept { return failure_; }
    const std::string& file_name() const noexcept { return file_name_; }
    // "Cannot open file %s" and its siblings, with %s not yet filled in.
    const char* message_template() const noexcept;

private:
    FileFailure failure_;
    std::string file_name_;
};

// The message with the file name filled in.
std::string error_message(FileFailure failure, const std::string& file_name);

// A message as the user reads it, from the window and from zanverc alike: with a full
// stop added unless it already ends in a byte that sorts at or before '.'.
std::string with_full_stop(std::string_view message);

}  // namespace zanver
