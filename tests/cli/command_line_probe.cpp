// Test program: prints the batch arguments it reads from its own command line, each
// followed by a zero byte, so a test can start it with any line and see how it splits.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "common/batch_command_line.h"

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    for (const std::string& item : zanver::program_arguments(argc, argv)) {
        std::fwrite(item.data(), 1, item.size(), stdout);
        std::fputc('\0', stdout);
    }
    return 0;
}
