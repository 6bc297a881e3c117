#include "io/streamed_run.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>

#include "core/run_frame.h"
#include "io/block_line_sink.h"
#include "io/block_line_source.h"
#include "io/output_guards.h"

namespace zanver {

namespace {

// The console's run (lines read in blocks, a host that shows nothing) goes through a frame
// whose calls for every line are direct, so the compiler can inline them.
template <class Pass>
RunCounts run_frame_for(BlockLineSource& source, LineSink& sink, const TextBuffer& header, const ReplacementList& list,
                        RunHost& host, bool expand_tabs) {
        auto* const quiet = dynamic_cast<QuietHost*>(&host);
    if (quiet != nullptr) return detail::run_frame<Pass>(source, sink, header, list, *quiet, expand_tabs);
    return detail::run_frame<Pass>(source, sink, header, list, host, expand_tabs);
}

// The frame for the dialect, over a source read in blocks.
RunCounts convert_blocks(Dialect dialect, BlockLineSource& source, LineSink& sink, const TextBuffer& header,
                         const ReplacementList& list, RunHost& host) {
    if (dialect == Dialect::ipp) return run_frame_for<IppPass>(source, sink, header, list, host, true);
    return run_frame_for<RubyPass>(source, sink, header, list, host, false);
}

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
            counts = convert_blocks(dialect, lines, watched, header_template(), list, host);
        } else {
            counts = convert_blocks(dialect, lines, sink, header_template(), list, host);
        }
    } catch (const FileError&) {
        output.discard();
        throw;
    } catch (const LineGrowsTooLong& error) {
        output.discard();
        throw FileError(FileFailure::line_grows, source.name(), error.source_line());
    } catch (const std::bad_alloc&) {
        output.discard();
        throw FileError(FileFailure::out_of_memory, source.name());
    }
    sink.finish();
    return counts;
}

}  // namespace zanver
