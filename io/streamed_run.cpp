#include "io/streamed_run.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>

#include "core/run_frame.h"
#include "io/block_line_sink.h"
#include "io/block_line_source.h"
#include "io/output_guards.h"
#include "io/stretched_run.h"

namespace zanver {

TextBuffer header_template(const OutputForm& form) {
    TextBuffer header = header_template();
    if (!form.slash_includes) return header;
    TextBuffer slashed;
    for (std::string line : header.lines()) {
        std::replace(line.begin(), line.end(), '\\', '/');
        slashed.append(line);
    }
    return slashed;
}

namespace {

// Runs the conversion; any failure part way abandons the output's new bytes.
template <class Conversion>
RunCounts abandoning_on_failure(const ByteReader& source, ByteWriter& output, Conversion conversion) {
    try {
        return conversion();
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
}

}  // namespace

RunCounts convert_stream(Dialect dialect, ByteReader& source, ByteWriter& output, const ReplacementList& list,
                         ReplacementList::Scratch& scratch, QuietHost& host, LineSink* watcher, const OutputForm& form,
                         std::size_t threads) {
    refuse_output_as_source(source, output);
    const std::optional<std::uint64_t> size = source.size_hint();
    // A source of a few stretches or more goes a stretch at a time on several threads; a
    // watcher sees the lines one by one as they are written, so its run goes on one.
    // One thread reads and one writes, so the others convert: six at most, as past that
    // the reading and writing cannot keep up.
    const Stretches stretches{.threads = std::clamp<std::size_t>(threads, 3, 8) - 2};
    if (threads > 1 && watcher == nullptr && size && *size >= 4 * stretches.bytes)
        return abandoning_on_failure(source, output, [&] {
            return convert_in_stretches(dialect, source, output, list, host.debug(), form, stretches);
        });
    BlockLineSource lines(source);
    // The output of a file is about as long as the file, and a block at most.
    BlockLineSink sink(
        output,
        size ? static_cast<std::size_t>(std::min<std::uint64_t>(*size + *size / 4 + 4096, BlockLineSink::block_size))
             : BlockLineSink::block_size,
        form.lf_line_ends);
    const TextBuffer header = header_template(form);
    const RunCounts counts = abandoning_on_failure(source, output, [&] {
        // Either way the frame's calls for a line are direct (the watcher's aside), so
        // the compiler can inline them.
        RunCounts counts;
        if (watcher) {
            TeeSink<BlockLineSink, LineSink> watched(sink, *watcher);
            counts = convert_lines(dialect, lines, watched, header, list, scratch, host);
        } else {
            counts = convert_lines(dialect, lines, sink, header, list, scratch, host);
        }
        return counts;
    });
    sink.finish();
    return counts;
}

}  // namespace zanver
