#pragma once
// A conversion that writes nothing: its bytes are compared with what an output file holds
// already, to tell whether the output is up to date (zanverc --check).
#include <string>

#include "core/dialect.h"
#include "core/line_sink.h"
#include "core/replacement_list.h"
#include "core/run_frame.h"
#include "io/byte_stream.h"
#include "io/streamed_run.h"

namespace zanver {

struct CheckedRun {
    RunCounts counts;
    bool up_to_date = false;  // the output exists and holds exactly the bytes converted
    std::string text;         // the bytes converted, when asked to keep them
};

// Converts the source as convert_stream would into `output_path`, comparing on the way
// with that file's bytes (a missing or unreadable output is not up to date); nothing is
// written. The converted bytes are kept in `text` only when `keep_text`. A `watcher` sees
// every output line. Fails as convert_stream does for the source and the list.
CheckedRun check_stream(Dialect dialect, ByteReader& source, const std::string& output_path,
                        const ReplacementList& list, ReplacementList::Scratch& scratch, QuietHost& host,
                        LineSink* watcher, const OutputForm& form, bool keep_text);

}  // namespace zanver
