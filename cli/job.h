#pragma once
// What to convert, however the command line spelled it.
#include <string>
#include <vector>

#include "core/dialect.h"

namespace zanverc {

// How "-" reads and writes the standard streams in messages and marks.
inline constexpr const char* standard_input_name = "<stdin>";
inline constexpr const char* standard_output_name = "<stdout>";

// One file to convert: the source as typed and where its output goes.
struct FileJob {
    std::string source_path;
    std::string ssl_path;
    bool from_standard_input = false;  // the source is standard input; source_path is "<stdin>"
    bool to_standard_output = false;   // the output is standard output; ssl_path is "<stdout>"
};

struct Job {
    zanver::Dialect dialect = zanver::Dialect::ipp;
    bool debug = false;
    // The list file as typed; empty means the dialect's list in the program folder.
    std::string list_path;
    std::vector<FileJob> files;
    // One line per converted file on stderr, and the totals at the end.
    bool verbose = false;
    // One line per marked output line on stderr, in the form compilers use.
    bool marks = false;
    // A source that is a folder stands for the dialect's sources below it.
    bool recursive = false;
};

}  // namespace zanverc
