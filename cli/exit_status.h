#pragma once
// What zanverc tells its caller when it ends.

namespace zanverc {

enum ExitStatus : int {
    exit_converted = 0,           // every file converted
    exit_file_failed = 1,         // a file could not be read or written
    exit_wrong_command_line = 2,  // the command line makes no sense
};

}  // namespace zanverc
