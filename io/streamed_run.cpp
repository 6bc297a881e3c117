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

RunCounts convert_stream(Dialect dialect, ByteReader& source, ByteWriter& output, const ReplacementList& list,
                         ReplacementList::Scratch& scratch, QuietHost& host, LineSink* watcher,
                         const OutputForm& form) {
    refuse_output_as_source(source, output);
    BlockLineSource lines(source);
    // The output of a file is about as long as the file, and a block at most.
    const std::optional<std::uint64_t> size = source.size_hint();
    BlockLineSink sink(
        output,
        size ? static_cast<std::size_t>(std::min<std::uint64_t>(*size + *size / 4 + 4096, BlockLineSink::block_size))
             : BlockLineSink::block_size,
        form.lf_line_ends);
    const TextBuffer header = header_template(form);
    RunCounts counts;
    try {
        // Either way the frame's calls for a line are direct (the watcher's aside), so
        // the compiler can inline them.
        if (watcher) {
            TeeSink<BlockLineSink, LineSink> watched(sink, *watcher);
            counts = convert_lines(dialect, lines, watched, header, list, scratch, host);
        } else {
            counts = convert_lines(dialect, lines, sink, header, list, scratch, host);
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
