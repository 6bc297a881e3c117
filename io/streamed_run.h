#pragma once
// A conversion streamed from a reader into a writer block by block (zanverc), holding a
// block and two lines, never the whole text. Readers and writers work over any open handle:
// a named file, standard input, standard output.
#include "core/dialect.h"
#include "core/line_sink.h"
#include "core/replacement_list.h"
#include "core/run_frame.h"
#include "io/byte_stream.h"

namespace zanver {

// How an output's bytes are laid out. The defaults are the converter's own: CR LF line
// ends and the template's "..\headers\..." includes; tool chains that run the compiler
// without its preprocessor on Linux (or gcc -E) want LF and "../headers/...".
struct OutputForm {
    bool lf_line_ends = false;
    bool slash_includes = false;

    friend bool operator==(const OutputForm&, const OutputForm&) = default;
};

// The header template in that form.
TextBuffer header_template(const OutputForm& form);

// A whole conversion from a reader into a writer, block by block. Refused before anything
// is read when the output is the source itself. The writer opens its file only when the
// first block of output is full or the run has ended, so a source that fails at once
// leaves the output untouched. Any failure part way (the source failing or too big, a
// line the list grows past its limit, no memory, the output's disk full) leaves a named
// output as it was: its new bytes are abandoned (see ByteWriter::discard).
// A `watcher` sees every output line as it is written, with its source line. A console
// shows nothing of a run, so the host is a quiet one. `scratch` serves `list`; a caller
// that converts many files in turn makes it once for them all. With `threads` above one, a
// large source is converted a stretch at a time on that many threads (io/stretched_run.h),
// with the same bytes written.
RunCounts convert_stream(Dialect dialect, ByteReader& source, ByteWriter& output, const ReplacementList& list,
                         ReplacementList::Scratch& scratch, QuietHost& host, LineSink* watcher = nullptr,
                         const OutputForm& form = {}, std::size_t threads = 1);

}  // namespace zanver
