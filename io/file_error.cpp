/*
 * Builds the text of a FileError from a template kept for each failure. Where the template holds
 * %u, the line number fills it first; the file name, as quoted_name shows it, then fills %s. The
 * exception keeps the full message as its what() text. It also keeps a template with only the line
 * number filled in, so a caller can put in the name its own way. with_full_stop finishes any
 * message for display.
 */
#include "io/file_error.h"

#include "io/quoted_name.h"

namespace zanver {

namespace {
const char* template_of(FileFailure failure) noexcept {
    switch (failure) {
    case FileFailure::cannot_open: return "Cannot open file %s";
    case FileFailure::cannot_create: return "Cannot create file %s";
    case FileFailure::unable_to_write: return "Unable to write to %s";
    case FileFailure::too_big: return "%s is too big to read: the limit is 1 GiB, and 64 MiB for one line";
    case FileFailure::output_is_source: return "%s is the source itself; nothing written.";
    case FileFailure::output_is_list: return "%s is the list in use; nothing written.";
    case FileFailure::line_grows: return "%s: the replacement list grows line %u past the limit of 64 MiB for one line";
    case FileFailure::out_of_memory: return "Not enough memory for %s";
    }
    // A value outside the listed enumerators falls back to the cannot_open text.
    return "Cannot open file %s";
}

// The template with its line number filled in.
std::string template_with_line(FileFailure failure, std::size_t line) {
    std::string text = template_of(failure);
    const auto number = text.find("%u");
    if (number != std::string::npos) text.replace(number, 2, std::to_string(line));
    return text;
}

}  // namespace

std::string error_message(FileFailure failure, const std::string& file_name, std::size_t line) {
    std::string text = template_with_line(failure, line);
    const auto at = text.find("%s");
    // Every template holds one %s, so `at` is always found. The line number goes in before the
    // name, so a "%u" inside a file name is left as it is.
    text.replace(at, 2, quoted_name(file_name));
    return text;
}

FileError::FileError(FileFailure failure, std::string file_name)
    : std::runtime_error(error_message(failure, file_name)),
      failure_(failure),
      file_name_(std::move(file_name)),
      template_(template_with_line(failure, 0)) {}

FileError::FileError(FileFailure failure, std::string file_name, std::size_t line)
    : std::runtime_error(error_message(failure, file_name, line)),
      failure_(failure),
      file_name_(std::move(file_name)),
      line_(line),
      template_(template_with_line(failure, line)) {}

std::string with_full_stop(std::string_view message) {
    std::string text(message);
    // Bytes at or below '.' include '!', ')' and '"', so "Done!" stays as it is, while "Done"
    // becomes "Done.". An empty message becomes ".".
    if (text.empty() || static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
    return text;
}

}  // namespace zanver
