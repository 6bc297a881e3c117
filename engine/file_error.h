#pragma once
// The one failure type of the program: a file that could not be read or written.
#include <stdexcept>
#include <string>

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

// The message with the file name filled in: what the error box and zanverc print.
std::string error_message(FileFailure failure, const std::string& file_name);

// The error box text: the message, plus a full stop unless it already ends in a
// byte that sorts at or before '.'.
std::string error_box_text(const std::string& message);
std::string error_box_text(const FileError& error);

}  // namespace zanver
