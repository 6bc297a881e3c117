#include "io/file_error.h"

namespace zanver {

namespace {
const char* template_of(FileFailure failure) noexcept {
    switch (failure) {
    case FileFailure::cannot_open: return "Cannot open file %s";
    case FileFailure::cannot_create: return "Cannot create file %s";
    case FileFailure::unable_to_write: return "Unable to write to %s";
    case FileFailure::too_big: return "%s is too big to read: the limit is 1 GiB, and 64 MiB for one line";
    case FileFailure::output_is_source: return "%s is the source itself; nothing written.";
    }
    return "Cannot open file %s";
}
}  // namespace

std::string error_message(FileFailure failure, const std::string& file_name) {
    std::string text = template_of(failure);
    const auto at = text.find("%s");
    text.replace(at, 2, file_name);
    return text;
}

FileError::FileError(FileFailure failure, std::string file_name)
    : std::runtime_error(error_message(failure, file_name)),
      failure_(failure),
      file_name_(std::move(file_name)) {}

const char* FileError::message_template() const noexcept { return template_of(failure_); }

std::string with_full_stop(std::string_view message) {
    std::string text(message);
    if (text.empty() || static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
    return text;
}

}  // namespace zanver
