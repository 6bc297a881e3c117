#pragma once
// A conversion run: reads the source, starts the output with the header template, hands
// every line from the second on to the dialect's line step and writes the output.
#include <cstddef>
#include <string>

#include "engine/dialect.h"
#include "engine/replacement_list.h"
#include "engine/text_buffer.h"

namespace zanver {

// What a run needs from whoever shows it: the window, or nothing at all on a console.
// Called once per line: process_events, set_progress, debug. Keep those cheap.
class RunHost {
public:
    virtual ~RunHost() = default;
    // Busy text on, the five buttons off, pending events processed once.
    virtual void begin_busy() = 0;
    virtual void process_events() = 0;
    virtual void set_progress_maximum(std::size_t maximum) = 0;
    virtual void set_progress(std::size_t position) = 0;
    // The debug switch as it is now; read afresh for every line.
    virtual bool debug() = 0;
    // Gauge back to 0, status cleared, buttons on again.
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

// Runs the ipp conversion with the active list already loaded. Raises "Cannot open file"
// (source, nothing else happens) or "Cannot create file" / "Unable to write to" (output,
// after the host is idle again).
void ipp_to_bis(Conversion& conversion, const RunPaths& paths, RunHost& host);
// The same for Ruby.
void ruby_to_bis(Conversion& conversion, const RunPaths& paths, RunHost& host);
void convert(Dialect dialect, Conversion& conversion, const RunPaths& paths, RunHost& host);

// Output lines carrying the "*???" mark of a construct that needs work by hand.
std::size_t count_marked_lines(const TextBuffer& output);

}  // namespace zanver
