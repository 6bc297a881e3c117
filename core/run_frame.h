#pragma once
// The run frame: starts the output with the header template, hands every line from the
// second on to the dialect's line step, and keeps the host told of progress.
//
// One frame does every run: it takes its lines from a line source (with the next line
// always at hand) and gives every output line to a line sink, both fixed when the frame
// is compiled, so the calls for every line are direct. The window's runs use a source and
// a sink over its buffers t_main and end_main (io/buffered_run.h); zanverc streams a file
// block by block (io/streamed_run.h). Each line is stepped as a view into the source's
// bytes until a rule changes it (core/line.h). The sink learns for each line the number of the
// source line it came from; the frame returns the line counts.
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/byte_classes.h"
#include "core/dialect.h"
#include "core/ipp_pass.h"
#include "core/line.h"
#include "core/line_sink.h"
#include "core/line_source.h"
#include "core/line_step.h"
#include "core/replacement_list.h"
#include "core/ruby_pass.h"
#include "core/run_output.h"
#include "core/text_buffer.h"

namespace zanver {

// What a run needs from whoever shows it: the window, or nothing at all on a console.
// Called once per line: process_events, set_progress, debug. Keep those cheap.
// begin_busy: the run has begun: show it as busy and let nothing start another run;
// pending events are processed once. debug: the debug switch as it is now, read afresh
// for every line. end_busy: the run is over (also when it failed): progress back to 0,
// idle again.
template <class Host>
concept HostOfRun = requires(Host& host, std::size_t count) {
    host.begin_busy();
    host.process_events();
    host.set_progress_maximum(count);
    host.set_progress(count);
    { host.debug() } -> std::convertible_to<bool>;
    host.end_busy();
};

// A source that finds the byte classes of its lines as it splits them, once per block of
// what it reads, rather than line by line: classify() asks for it before the first line,
// current_holds() gives the current line's classes.
template <class Source>
concept ClassifyingSource = SourceOfLines<Source> && requires(Source& source, const ByteClasses& classes) {
    source.classify(classes, true);
    { source.current_holds() } -> std::convertible_to<ClassBits>;
};

// A host chosen at run time: the window's.
class RunHost {
public:
    virtual ~RunHost() = default;
    virtual void begin_busy() = 0;
    virtual void process_events() = 0;
    virtual void set_progress_maximum(std::size_t maximum) = 0;
    virtual void set_progress(std::size_t position) = 0;
    virtual bool debug() = 0;
    virtual void end_busy() = 0;
};

// A host that shows nothing, with a fixed debug switch. Final, so a frame over it calls
// nothing for a line.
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

// What a run read and wrote.
struct RunCounts {
    std::size_t lines_read = 0;     // source lines, the first one and any after the end of the program included
    std::size_t lines_written = 0;  // output lines, the header template included
    std::size_t marked_lines = 0;   // output lines carrying the hand-work mark
};

namespace detail {

// Brings the host back to idle however the loop ends.
template <HostOfRun Host>
class BusyScope {
public:
    explicit BusyScope(Host& host) : host_(host) { host_.begin_busy(); }
    ~BusyScope() {
        if (!ended_) host_.end_busy();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    void end() {
        ended_ = true;
        host_.end_busy();
    }

private:
    Host& host_;
    bool ended_ = false;
};

// The byte classes a pass looks at: its own set where it has one, else what the output
// looks for.
template <class Pass>
constexpr const ByteClasses& classes_looked_at() {
    if constexpr (requires { Pass::classes; })
        return Pass::classes;
    else
        return Pass::output_classes;
}

}  // namespace detail

namespace detail {

// The frame's loop: steps every line the source has left, from where the pass stands, with
// the host told of progress once per line; `lines_read` counts them. True when the pass
// stopped the run: the lines after are still read and counted, as a source held whole
// would be.
// `stop_line`, where given, learns the index of the line the pass stopped the run at.
template <class Pass, SourceOfLines Source, class Output, HostOfRun Host>
[[gnu::always_inline]] inline bool step_lines(Pass& pass, Source& source, Output& output, StepContext& context,
                                              Host& host, Scans scans, std::size_t& lines_read,
                                              std::size_t* stop_line = nullptr) {
    constexpr bool source_classifies = ClassifyingSource<Source> && requires { Pass::classes; };
    Line line;
    bool stopped = false;
    while (source.advance()) {
        const std::size_t index = lines_read++;
        host.process_events();
        host.set_progress(index);
        output.set_source_line(index + 1);
        // Peeking may move the current line, so it is taken after.
        context.next_line = source.peek();
        line.view(source.current());
        if constexpr (source_classifies)
            line.holds = scans.prefilter ? ClassBits{source.current_holds()} : pass.holds_of(line.text());
        else
            line.holds = pass.holds_of(line.text());
        context.debug = host.debug();
        const StepResult result = pass.step(line, context);
        if (result == StepResult::stop_run) {
            stopped = true;
            if (stop_line != nullptr) *stop_line = index;
            break;
        }
        if (result == StepResult::append_line) {
            line.check_holds(detail::classes_looked_at<Pass>());
            output.append(line.text(), line.holds);
        }
    }
    if (stopped)
        while (source.advance()) ++lines_read;
    return stopped;
}

// With the prefilter, a source that classifies its lines does so for the pass's classes.
template <class Pass, SourceOfLines Source>
void classify_for(Source& source, Scans scans) {
    if constexpr (ClassifyingSource<Source> && requires { Pass::classes; })
        if (scans.prefilter) source.classify(Pass::classes, scans.vectors);
}

// Where the pass stands after the lines it stepped, and whether and where it stopped.
template <class Pass>
struct Stepped {
    typename Pass::Position end;
    bool stopped = false;
    std::size_t stop_line = 0;
};

// The pass made at `from` steps the rest of the source into `output` (step_lines);
// LineGrowsTooLong names the line being stepped, as `lines_read` numbers it.
template <class Pass, SourceOfLines Source, class Output, HostOfRun Host>
Stepped<Pass> step_from(typename Pass::Position from, Source& source, Output& output, const ReplacementList& list,
                        ReplacementList::Scratch& scratch, Host& host, Scans scans, std::size_t& lines_read) {
    Pass pass(scans, from);
    const auto append_step_line = [&output](std::string_view added) { output.append(added); };
    const StepLines step_lines(append_step_line);
    StepContext context{{}, false, step_lines, list, scratch, pass.classes_in(list.replacement_bytes())};
    Stepped<Pass> stepped;
    try {
        stepped.stopped =
            detail::step_lines(pass, source, output, context, host, scans, lines_read, &stepped.stop_line);
    } catch (const LineGrowsTooLong&) {
        // The line being stepped is the last one read.
        throw LineGrowsTooLong(lines_read);
    }
    stepped.end = pass.position();
    return stepped;
}

}  // namespace detail

// The run frame: the header template to the sink, then every source line from the second
// on through the dialect's line step, with the host told of progress once per line. The
// first line is read before the host goes busy, so a source that cannot be read at all
// fails with the host untouched. After the ipp end of program the rest of the source is
// still read (and counted), as a source held whole would be. The output's TABs widen
// when the pass says so (`Pass::expands_tabs`). `scratch` serves `list`; one that serves many
// runs in turn is made once for them all. `scans`: how the pass looks at its lines.
template <class Pass, SourceOfLines Source, SinkOfLines Sink, HostOfRun Host>
RunCounts run_frame(Source& source, Sink& sink, const TextBuffer& header, const ReplacementList& list,
                    ReplacementList::Scratch& scratch, Host& host, Scans scans = {}) {
    detail::classify_for<Pass>(source, scans);
    std::size_t lines_read = 0;
    // The first line is never examined.
    const bool any = source.advance();
    if (any) lines_read = 1;
    RunOutput<Sink> output(sink, Pass::expands_tabs);
    for (std::size_t i = 0; i < header.size(); ++i) output.append(header.line(i));
    detail::BusyScope<Host> busy(host);
    host.set_progress_maximum(source.known_line_count());
    if (any) detail::step_from<Pass>({}, source, output, list, scratch, host, scans, lines_read);
    busy.end();
    RunCounts counts;
    counts.lines_read = lines_read;
    counts.lines_written = output.lines();
    counts.marked_lines = output.marked_lines();
    return counts;
}

// What one stretch of a run did: its counts as a run's, where the pass stands after it,
// and whether the pass stopped the run in it, and at which line.
template <class Pass>
struct ChunkCounts : RunCounts, detail::Stepped<Pass> {};

// One stretch of a run converted on its own, as the frame would convert it: the run's
// first stretch (`opens_run`) begins with the header template and leaves its first line
// unexamined; any other goes on from `from`, where the pass stood after the stretch
// before. The host hears of each line as in the frame, but not of the run's beginning and
// end. `first_index`: the index in the whole source of the stretch's first line, which
// the host's progress, the sink's source lines and LineGrowsTooLong count from.
template <class Pass, SourceOfLines Source, SinkOfLines Sink, HostOfRun Host>
ChunkCounts<Pass> run_chunk(Source& source, Sink& sink, bool opens_run, const TextBuffer& header,
                            typename Pass::Position from, const ReplacementList& list,
                            ReplacementList::Scratch& scratch, Host& host, std::size_t first_index = 0,
                            Scans scans = {}) {
    detail::classify_for<Pass>(source, scans);
    std::size_t lines_read = first_index;
    RunOutput<Sink> output(sink, Pass::expands_tabs);
    bool any = true;
    if (opens_run) {
        any = source.advance();
        if (any) ++lines_read;
        for (std::size_t i = 0; i < header.size(); ++i) output.append(header.line(i));
        from = {};
    }
    ChunkCounts<Pass> counts;
    if (any)
        static_cast<detail::Stepped<Pass>&>(counts) =
            detail::step_from<Pass>(from, source, output, list, scratch, host, scans, lines_read);
    else
        counts.end = from;
    counts.lines_read = lines_read - first_index;
    counts.lines_written = output.lines();
    counts.marked_lines = output.marked_lines();
    return counts;
}

// The frame for the dialect: the one place where a dialect becomes its pass.
template <SourceOfLines Source, SinkOfLines Sink, HostOfRun Host>
RunCounts convert_lines(Dialect dialect, Source& source, Sink& sink, const TextBuffer& header,
                        const ReplacementList& list, ReplacementList::Scratch& scratch, Host& host, Scans scans = {}) {
    if (dialect == Dialect::ipp) return run_frame<IppPass>(source, sink, header, list, scratch, host, scans);
    return run_frame<RubyPass>(source, sink, header, list, scratch, host, scans);
}

}  // namespace zanver
