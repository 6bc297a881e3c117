#pragma once
// A conversion run: reads the source, starts the output with the header template, hands
// every line from the second on to the dialect's line step and writes the output.
//
// One frame, convert_lines, does every run: it takes its lines from a LineSource (with the
// next line always at hand) and gives every output line to a LineSink. The window's runs
// use a source and a sink over its buffers t_main and end_main (ipp_to_bis, ruby_to_bis);
// zanverc streams a ByteReader into a ByteWriter block by block (convert_stream), holding
// a block and two lines, never the whole text. Readers and writers work over any open
// handle: a named file, standard input, standard output. The sink learns for each line
// the number of the source line it came from; the frame returns the line counts.
#include <cstddef>
#include <string>

#include "engine/byte_stream.h"
#include "engine/dialect.h"
#include "engine/line_sink.h"
#include "engine/line_source.h"
#include "engine/replacement_list.h"
#include "engine/text_buffer.h"

namespace zanver {

// What a run needs from whoever shows it: the window, or nothing at all on a console.
// Called once per line: process_events, set_progress, debug. Keep those cheap.
class RunHost {
public:
    virtual ~RunHost() = default;
    // The run has begun: show it as busy and let nothing start another run; pending events
    // are processed once.
    virtual void begin_busy() = 0;
    virtual void process_events() = 0;
    virtual void set_progress_maximum(std::size_t maximum) = 0;
    virtual void set_progress(std::size_t position) = 0;
    // The debug switch as it is now; read afresh for every line.
    virtual bool debug() = 0;
    // The run is over (also when it failed): progress back to 0, idle again.
    virtual void end_busy() = 0;
};

// A host that shows nothing, with a fixed debug switch.
class QuietHost final : public RunHost {
public:
    explicit QuietHost(bool debug = false) : debug_(debug) {}
    void begin_busy() override {}
    void process_events() override {}
    void set_progress_maximum(std::size_t) override {}
    void set_progress(std::size_t) override {}
    bool debug() override { return debug_; }
    void end_busy() override {}

private:
    bool debug_;
};

// The four lines every output begins with.
TextBuffer header_template();

// The buffers and the active list a window (or a console run) owns for its whole life.
struct Conversion {
    TextBuffer PredText = header_template();  // header template
    TextBuffer t_main;                        // source lines
    TextBuffer end_main;                      // output lines
    ReplacementList Spisok_main;              // active replacement list
};

// The source and output paths as typed; a relative name resolves against the current folder.
struct RunPaths {
    std::string source_path;
    std::string ssl_path;
};

// What a run read and wrote.
struct RunCounts {
    std::size_t lines_read = 0;     // source lines, the first one and any after the end of the program included
    std::size_t lines_written = 0;  // output lines, the header template included
    std::size_t marked_lines = 0;   // output lines carrying the "*???" mark
};

// The run frame: the header template to the sink, then every source line from the second
// on through the dialect's line step, with the host told of progress once per line. The
// first line is read before the host goes busy, so a source that cannot be read at all
// fails with the host untouched. After the ipp end of program the rest of the source is
// still read (and counted), as a source held whole would be.
RunCounts convert_lines(Dialect dialect, LineSource& source, LineSink& sink, const TextBuffer& header,
                        const ReplacementList& list, RunHost& host);

// A whole conversion from a reader into a writer, block by block. Refused before anything
// is read when the output is the source itself. The writer opens its file only when the
// first block of output is full or the run has ended, so a source that fails at once
// leaves the output untouched. A source that fails part way ("Cannot open file", or too
// big) leaves no partial output: what was written is cut back (see ByteWriter::discard).
// A `watcher` sees every output line as it is written, with its source line.
RunCounts convert_stream(Dialect dialect, ByteReader& source, ByteWriter& output, const ReplacementList& list,
                         RunHost& host, LineSink* watcher = nullptr);

// Runs the ipp conversion with the active list already loaded. Raises "Cannot open file"
// (source, nothing else happens) or "Cannot create file" / "Unable to write to" (output,
// after the host is idle again).
void ipp_to_bis(Conversion& conversion, const RunPaths& paths, RunHost& host);
// The same for Ruby.
void ruby_to_bis(Conversion& conversion, const RunPaths& paths, RunHost& host);
void convert(Dialect dialect, Conversion& conversion, const RunPaths& paths, RunHost& host);

}  // namespace zanver
