#include "engine/run.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>

#include "engine/file_io.h"
#include "engine/guards.h"
#include "engine/ipp_pass.h"
#include "engine/run_output.h"
#include "engine/ruby_pass.h"

namespace zanver {

TextBuffer header_template() {
    return TextBuffer{
        R"(#include "..\headers\define.h")",
        R"(#include "..\headers\updatmap.h")",
        R"(#include "..\headers\command.h")",
        "",
    };
}

namespace {

// Brings the host back to idle however the loop ends.
class BusyScope {
public:
    explicit BusyScope(RunHost& host) : host_(host) { host_.begin_busy(); }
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
    RunHost& host_;
    bool ended_ = false;
};

// The byte classes a line holds, for a pass that looks at them; all of them for one that
// searches its lines anyway.
template <class Pass>
ClassBits classes_of(std::string_view line) {
    if constexpr (requires { Pass::classes; })
        return Pass::classes.of(line);
    else
        return all_classes;
}

template <class Pass, class Source, class Host>
RunCounts run_frame(Source& source, LineSink& sink, const TextBuffer& header, const ReplacementList& list, Host& host,
                    bool expand_tabs) {
    RunCounts counts;
    std::string line;
    // The first line is never examined.
    const bool any = source.read_line(line);
    if (any) counts.lines_read = 1;
    RunOutput output(sink, expand_tabs);
    for (std::size_t i = 0; i < header.size(); ++i) output.append(header.line(i));
    BusyScope busy(host);
    host.set_progress_maximum(source.known_line_count());
    Pass pass;
    bool stopped = false;
    while (any && source.read_line(line)) {
        const std::size_t index = counts.lines_read++;
        host.process_events();
        host.set_progress(index);
        output.set_source_line(index + 1);
        const StepContext context{source.peek(), host.debug(), output, list, classes_of<Pass>(line)};
        const StepResult result = pass.step(line, context);
        if (result == StepResult::stop_run) {
            stopped = true;
            break;
        }
        if (result == StepResult::append_line) output.append(line, context.holds);
    }
    if (stopped)
        while (source.read_line(line)) ++counts.lines_read;
    busy.end();
    counts.lines_written = output.lines();
    counts.marked_lines = output.marked_lines();
    return counts;
}

template <class Pass>
void run(Conversion& conversion, const RunPaths& paths, RunHost& host, bool expand_tabs) {
    ByteReader reader = ByteReader::open(paths.source_path);
    refuse_output_as_source(reader, paths.ssl_path);
    read_text_file(conversion.t_main, reader);
    const TextBuffer& source = conversion.t_main;
    conversion.end_main.clear();
    // The output is about as long as the source: room for a quarter more up front keeps
    // it from being copied as it grows (room never written costs no memory).
    conversion.end_main.reserve(source.byte_size() + source.byte_size() / 4 + 4096,
                                source.size() + source.size() / 4 + 64);
    TextBufferSource lines(source);
    TextBufferSink sink(conversion.end_main);
    try {
        run_frame<Pass>(lines, sink, conversion.PredText, conversion.Spisok_main, host, expand_tabs);
    } catch (const std::bad_alloc&) {
        throw FileError(FileFailure::too_big, paths.source_path);
    }
    write_text_file(paths.ssl_path, conversion.end_main);
}

// The console's run (lines read in blocks, a host that shows nothing) goes through a frame
// whose calls for every line are direct, so the compiler can inline them.
template <class Pass>
RunCounts run_frame_for(LineSource& source, LineSink& sink, const TextBuffer& header, const ReplacementList& list,
                        RunHost& host, bool expand_tabs) {
    auto* const blocks = dynamic_cast<BlockLineSource*>(&source);
    auto* const quiet = dynamic_cast<QuietHost*>(&host);
    if (blocks != nullptr && quiet != nullptr) return run_frame<Pass>(*blocks, sink, header, list, *quiet, expand_tabs);
    return run_frame<Pass>(source, sink, header, list, host, expand_tabs);
}

}  // namespace

RunCounts convert_lines(Dialect dialect, LineSource& source, LineSink& sink, const TextBuffer& header,
                        const ReplacementList& list, RunHost& host) {
    if (dialect == Dialect::ipp) return run_frame_for<IppPass>(source, sink, header, list, host, true);
    return run_frame_for<RubyPass>(source, sink, header, list, host, false);
}

namespace {

// Hands every line to the output and to whoever watches the lines go out.
class WatchedSink final : public LineSink {
public:
    WatchedSink(LineSink& output, LineSink& watcher) : output_(output), watcher_(watcher) {}
    void append(std::string_view line, std::size_t source_line) override {
        output_.append(line, source_line);
        watcher_.append(line, source_line);
    }

private:
    LineSink& output_;
    LineSink& watcher_;
};

}  // namespace

RunCounts convert_stream(Dialect dialect, ByteReader& source, ByteWriter& output, const ReplacementList& list,
                         RunHost& host, LineSink* watcher) {
    refuse_output_as_source(source, output);
    BlockLineSource lines(source);
    // The output of a file is about as long as the file, and a block at most.
    const std::optional<std::uint64_t> size = source.size_hint();
    BlockLineSink sink(output, size ? static_cast<std::size_t>(std::min<std::uint64_t>(*size + *size / 4 + 4096,
                                                                                          BlockLineSink::block_size))
                                    : BlockLineSink::block_size);
    RunCounts counts;
    try {
        if (watcher) {
            WatchedSink watched(sink, *watcher);
            counts = convert_lines(dialect, lines, watched, header_template(), list, host);
        } else {
            counts = convert_lines(dialect, lines, sink, header_template(), list, host);
        }
    } catch (const FileError& error) {
        if (error.failure() == FileFailure::cannot_open || error.failure() == FileFailure::too_big) output.discard();
        throw;
    } catch (const std::bad_alloc&) {
        output.discard();
        throw FileError(FileFailure::too_big, source.name());
    }
    sink.finish();
    return counts;
}

void ipp_to_bis(Conversion& conversion, const RunPaths& paths, RunHost& host) {
    run<IppPass>(conversion, paths, host, true);
}

void ruby_to_bis(Conversion& conversion, const RunPaths& paths, RunHost& host) {
    run<RubyPass>(conversion, paths, host, false);
}

void convert(Dialect dialect, Conversion& conversion, const RunPaths& paths, RunHost& host) {
    if (dialect == Dialect::ipp)
        ipp_to_bis(conversion, paths, host);
    else
        ruby_to_bis(conversion, paths, host);
}

}  // namespace zanver
