#pragma once
// The window's runs: the source read whole into t_main, the output collected whole in
// end_main and then written to its file.
#include <string>

#include "core/dialect.h"
#include "core/run_frame.h"

namespace zanver {

// The source and output paths as typed; a relative name resolves against the current folder.
struct RunPaths {
    std::string source_path;
    std::string ssl_path;
};

// Runs the ipp conversion with the active list already loaded. Raises "Cannot open file"
// (source, nothing else happens) or "Cannot create file" / "Unable to write to" (output,
// after the host is idle again).
void ipp_to_bis(Conversion& conversion, const RunPaths& paths, RunHost& host);
// The same for Ruby.
void ruby_to_bis(Conversion& conversion, const RunPaths& paths, RunHost& host);
void convert(Dialect dialect, Conversion& conversion, const RunPaths& paths, RunHost& host);

}  // namespace zanver
