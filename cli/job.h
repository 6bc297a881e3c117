#pragma once
// What to convert, however the command line spelled it.
#include <string>
#include <vector>

#include "engine/dialect.h"

namespace zanverc {

// One file to convert: the source as typed and where its output goes.
struct FileJob {
    std::string source_path;
    std::string ssl_path;
};

struct Job {
    zanver::Dialect dialect = zanver::Dialect::ipp;
    bool debug = false;
    // The list file as typed; empty means the dialect's list in the program folder.
    std::string list_path;
    std::vector<FileJob> files;
    // One line per converted file on stderr.
    bool verbose = false;
};

}  // namespace zanverc
