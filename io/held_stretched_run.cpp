#include "io/held_stretched_run.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "core/line_sink.h"
#include "core/line_source.h"
#include "io/stretch_threads.h"

namespace zanver {

namespace {

// The host of a run taken up again at a line whose round of events, progress and look at
// the debug switch were made already: that round is not made twice, and the switch is as
// the look found it.
class ResumedHost {
public:
    ResumedHost(RunHost& host, bool debug) : host_(host), debug_(debug) {}
    void begin_busy() { host_.begin_busy(); }
    void end_busy() { host_.end_busy(); }
    void set_progress_maximum(std::size_t maximum) { host_.set_progress_maximum(maximum); }
    void process_events() {
        if (events_made_) host_.process_events();
        events_made_ = true;
    }
    void set_progress(std::size_t position) {
        if (progress_made_) host_.set_progress(position);
        progress_made_ = true;
    }
    bool debug() {
        if (!looked_) {
            looked_ = true;
            return debug_;
        }
        return host_.debug();
    }

private:
    RunHost& host_;
    bool debug_;
    bool events_made_ = false;
    bool progress_made_ = false;
    bool looked_ = false;
};

template <class Pass>
class HeldStretchedRun {
public:
    using Position = typename Pass::Position;

    HeldStretchedRun(const TextBuffer& source, TextBuffer& output, const TextBuffer& header,
                     const ReplacementList& list, RunHost& host, ParkedThreads& threads, std::size_t stretch_lines)
        : source_(source),
          output_(output),
          header_(header),
          list_(list),
          host_(host),
          stretch_lines_(std::max<std::size_t>(stretch_lines, 1)),
          scratch_(list),
          threads_(threads, list, [this](Stretch& stretch, ReplacementList::Scratch& scratch) {
              convert(stretch, stretch.guess, scratch);
          }) {}

    RunCounts run();

private:
    struct Stretch {
        std::size_t begin = 0;  // the source lines it holds
        std::size_t end = 0;
        Position guess{};
        bool converted = false;
        TextBuffer lines;
        ChunkCounts<Pass> counts;
        std::exception_ptr failure;
    };

    void hand_out(std::size_t index, Position guess);
    // Converts the stretch from `from` with the switch as the stretches take it.
    void convert(Stretch& stretch, Position from, ReplacementList::Scratch& scratch) const;
    // From `line`, where the switch was found changed (`debug`): the stretch's lines before
    // it as the stretches take them, then the rest line by line, with the host.
    void convert_rest_from(const Stretch& stretch, std::size_t line, bool debug);

    const TextBuffer& source_;
    TextBuffer& output_;
    const TextBuffer& header_;
    const ReplacementList& list_;
    RunHost& host_;
    std::size_t stretch_lines_;
    ReplacementList::Scratch scratch_;
    bool debug_ = false;  // the switch the stretches are converted with
    Position end_{};      // where the pass stands after the stretches taken so far
    RunCounts counts_;
    std::vector<std::unique_ptr<Stretch>> all_;
    std::deque<Stretch*> in_order_;  // handed out and not yet taken
    // Last, so the threads have stopped before the stretches go.
    StretchThreads<Stretch, ReplacementList::Scratch, std::function<void(Stretch&, ReplacementList::Scratch&)>>
        threads_;
};

template <class Pass>
void HeldStretchedRun<Pass>::convert(Stretch& stretch, Position from, ReplacementList::Scratch& scratch) const {
    stretch.lines.clear();
    TextBufferSource lines(source_, stretch.begin, stretch.end);
    TextBufferSink sink(stretch.lines);
    QuietHost quiet(debug_);
    stretch.counts =
        run_chunk<Pass>(lines, sink, stretch.begin == 0, header_, from, list_, scratch, quiet, stretch.begin);
}

template <class Pass>
void HeldStretchedRun<Pass>::hand_out(std::size_t index, Position guess) {
    Stretch* stretch = threads_.reused();
    if (stretch == nullptr) {
        all_.push_back(std::make_unique<Stretch>());
        stretch = all_.back().get();
    }
    stretch->begin = index * stretch_lines_;
    stretch->end = std::min(stretch->begin + stretch_lines_, source_.size());
    stretch->guess = guess;
    stretch->failure = nullptr;
    in_order_.push_back(stretch);
    if (threads_.hand_out(*stretch)) return;
    // No thread to be had (the memory for its stack, say): this one does the work.
    convert_keeping_failure(*stretch, [&] { convert(*stretch, guess, scratch_); });
    stretch->converted = true;
}

template <class Pass>
void HeldStretchedRun<Pass>::convert_rest_from(const Stretch& stretch, std::size_t line, bool debug) {
    TextBufferSink sink(output_);
    QuietHost quiet(debug_);
    TextBufferSource before(source_, stretch.begin, line);
    const ChunkCounts<Pass> head =
        run_chunk<Pass>(before, sink, stretch.begin == 0, header_, end_, list_, scratch_, quiet, stretch.begin);
    ResumedHost resumed(host_, debug);
    TextBufferSource rest(source_, line, source_.size());
    const ChunkCounts<Pass> tail =
        run_chunk<Pass>(rest, sink, false, header_, head.end, list_, scratch_, resumed, line);
    counts_.marked_lines += head.marked_lines + tail.marked_lines;
}

template <class Pass>
RunCounts HeldStretchedRun<Pass>::run() {
    const std::size_t lines = source_.size();
    const std::size_t written_before = output_.size();
    detail::BusyScope<RunHost> busy(host_);
    host_.set_progress_maximum(lines);
    counts_.lines_read = lines;
    // An empty source still has its stretch: the header template.
    const std::size_t stretches = std::max<std::size_t>((lines + stretch_lines_ - 1) / stretch_lines_, 1);
    // The second line's round: the switch as it stands then is the one the stretches take.
    std::size_t rounds_made = 1;
    if (lines > 1) {
        host_.process_events();
        host_.set_progress(1);
        debug_ = host_.debug();
        rounds_made = 2;
    }
    const std::size_t in_flight = 2 * threads_.most() + 2;
    std::size_t handed_out = 0;
    for (; handed_out < std::min(stretches, in_flight); ++handed_out) hand_out(handed_out, Pass::settled);
    for (std::size_t taken = 0; taken < stretches; ++taken) {
        Stretch* const stretch = in_order_.front();
        in_order_.pop_front();
        threads_.wait_converted(*stretch);
        if (stretch->begin > 0 && stretch->guess != end_) {
            // Converted from a wrong guess: again, from where the pass really stands.
            convert_keeping_failure(*stretch, [&] { convert(*stretch, end_, scratch_); });
        }
        // The host's rounds for the stretch's lines, up to the one the run stops at or
        // fails at; a changed switch takes the rest from its line on.
        std::size_t last = stretch->counts.stopped ? stretch->counts.stop_line + 1 : stretch->end;
        if (stretch->failure) {
            try {
                std::rethrow_exception(stretch->failure);
            } catch (const LineGrowsTooLong& error) {
                last = std::min(last, error.source_line());
            } catch (...) {}
        }
        for (std::size_t line = std::max(stretch->begin, rounds_made); line < last; ++line) {
            host_.process_events();
            host_.set_progress(line);
            if (const bool debug = host_.debug(); debug != debug_) {
                convert_rest_from(*stretch, line, debug);
                counts_.lines_written = output_.size() - written_before;
                busy.end();
                return counts_;
            }
        }
        rounds_made = std::max(rounds_made, last);
        if (stretch->failure) std::rethrow_exception(stretch->failure);
        output_.append_lines(stretch->lines);
        counts_.marked_lines += stretch->counts.marked_lines;
        end_ = stretch->counts.end;
        threads_.give_back(*stretch);
        if (stretch->counts.stopped) break;
        if (handed_out < stretches) hand_out(handed_out++, end_);
    }
    counts_.lines_written = output_.size() - written_before;
    busy.end();
    return counts_;
}

}  // namespace

RunCounts convert_held_in_stretches(Dialect dialect, const TextBuffer& source, TextBuffer& output,
                                    const TextBuffer& header, const ReplacementList& list, RunHost& host,
                                    ParkedThreads& threads, std::size_t stretch_lines) {
    if (dialect == Dialect::ipp)
        return HeldStretchedRun<IppPass>(source, output, header, list, host, threads, stretch_lines).run();
    return HeldStretchedRun<RubyPass>(source, output, header, list, host, threads, stretch_lines).run();
}

}  // namespace zanver
