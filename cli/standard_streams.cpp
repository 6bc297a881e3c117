#include "cli/standard_streams.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace zanverc {

#ifdef _WIN32

void use_binary_standard_streams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

// A write to a pipe without a reader fails on Windows too, but nothing tells the reason
// apart afterwards; the one failure is reported.
bool standard_output_reader_gone() { return false; }

#else

void use_binary_standard_streams() {}

// The write end of a pipe whose reader has closed it polls as an error. With SIGPIPE at
// its default the write itself already ended the program without a word.
bool standard_output_reader_gone() {
    pollfd output{STDOUT_FILENO, 0, 0};
    return ::poll(&output, 1, 0) == 1 && (output.revents & POLLERR) != 0;
}

#endif

}  // namespace zanverc
