#include "io/buffered_run.h"

#include <new>

#include "io/output_guards.h"
#include "io/text_files.h"
#include "platform/memory.h"

namespace zanver {

void convert(Dialect dialect, Conversion& conversion, const RunPaths& paths, RunHost& host) {
    ByteReader reader = ByteReader::open(paths.source_path);
    refuse_output_as_source(reader, paths.ssl_path);
    refuse_output_as_list(paths.list_path, paths.ssl_path);
    read_text_file_reusing(conversion.t_main, reader);
    const TextBuffer& source = conversion.t_main;
    conversion.end_main.clear();
    TextBufferSource lines(source);
    TextBufferSink sink(conversion.end_main);
    try {
        // The output is about as long as the source: room for a quarter more up front keeps
        // it from being copied as it grows (room never written costs no memory), and the
        // source's own length of it is backed at once.
        const std::size_t source_text = source.byte_size() - 2 * source.size();
        conversion.end_main.reserve(source.byte_size() + source.byte_size() / 4 + 4096,
                                    source.size() + source.size() / 4 + 64, platform::prepare_large_buffer, source_text,
                                    source.size());
        ReplacementList::Scratch scratch(conversion.Spisok_main);
        convert_lines(dialect, lines, sink, conversion.PredText, conversion.Spisok_main, scratch, host);
    } catch (const LineGrowsTooLong& error) {
        throw FileError(FileFailure::line_grows, paths.source_path, error.source_line());
    } catch (const std::bad_alloc&) {
        throw FileError(FileFailure::out_of_memory, paths.source_path);
    }
    write_text_file(paths.ssl_path, conversion.end_main);
}

}  // namespace zanver
