/*
 * Passes the text to the platform console writer and returns its success.
 */
#include "cli/console_stream.h"

#include "platform/console.h"

namespace zanverc {

bool write_text(std::FILE* stream, std::string_view text) { return zanver::platform::write_console_text(stream, text); }

}  // namespace zanverc
