#pragma once
// The window's runs: the source read whole into t_main, the output collected whole in
// end_main and then written to its file.
#include <cstddef>
#include <string>
#include <utility>

#include "core/dialect.h"
#include "core/run_frame.h"
#include "io/parked_threads.h"

namespace zanver {

// How many threads a window's large run takes besides the window's own: the machine's,
// up to eight in all; none under a limit on memory, which each thread's stack and heap
// count against.
std::size_t held_run_threads();

// The buffers and the active list a window owns for its whole life, and the threads its
// large runs go on, kept from run to run.
struct Conversion {
    TextBuffer PredText = header_template();  // header template
    TextBuffer t_main;                        // source lines
    TextBuffer end_main;                      // output lines
    ReplacementList Spisok_main;              // active replacement list
    ParkedThreads threads{held_run_threads()};
};

// The source and output paths as typed; a relative name resolves against the current folder.
// `list_path`: the list file the active list was loaded from, which the output may not be
// (empty: no such check).
struct RunPaths {
    RunPaths(std::string source, std::string ssl, std::string list = {})
        : source_path(std::move(source)), ssl_path(std::move(ssl)), list_path(std::move(list)) {}
    std::string source_path;
    std::string ssl_path;
    std::string list_path;
};

// Runs the dialect's conversion with the active list already loaded. Raises "Cannot open file"
// (source, nothing else happens), "is the source itself" / "is the list in use" (nothing
// else happens), or "Cannot create file" / "Unable to write to" (output, after the host is
// idle again; the output is replaced whole or left as it was, see ReplacingFile).
void convert(Dialect dialect, Conversion& conversion, const RunPaths& paths, RunHost& host);

}  // namespace zanver
