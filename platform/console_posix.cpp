#include "platform/console.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>

namespace zanver::platform {

std::string command_line() { return {}; }

void use_binary_standard_streams() {}

// The write end of a pipe whose reader has closed it polls as an error. With SIGPIPE at
// its default the write itself already ended the program without a word.
bool standard_output_reader_gone() {
    pollfd output{STDOUT_FILENO, 0, 0};
    return ::poll(&output, 1, 0) == 1 && (output.revents & POLLERR) != 0;
}

bool write_console_text(std::FILE* stream, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

}  // namespace zanver::platform
