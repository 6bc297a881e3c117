#include "io/buffered_run.h"

#include <algorithm>
#include <new>
#include <thread>

#include "io/held_stretched_run.h"
#include "io/output_guards.h"
#include "io/page_backing.h"
#include "io/text_files.h"
#include "platform/memory.h"

namespace zanver {

namespace {

// From how many source lines on a window's run goes a stretch at a time.
constexpr std::size_t held_stretch_lines = 16384;

}  // namespace

std::size_t held_run_threads() {
    if (platform::memory_is_capped()) return 0;
    const std::size_t threads = std::min<std::size_t>(std::thread::hardware_concurrency(), 8);
    return threads > 1 ? threads - 1 : 0;
}

void convert(Dialect dialect, Conversion& conversion, const RunPaths& paths, RunHost& host) {
    ByteReader reader = ByteReader::open(paths.source_path);
    refuse_output_as_source(reader, paths.ssl_path);
    refuse_output_as_list(paths.list_path, paths.ssl_path);
    // The window's threads back a large source's and output's pages side by side.
    const MemoryAdvice advice = held_buffer_advice(conversion.threads);
    read_text_file_reusing(conversion.t_main, reader, advice);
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
                                    source.size() + source.size() / 4 + 64, advice, source_text, source.size());
        // A large source goes a stretch at a time on the window's other threads, with the
        // host told of every line all the same.
        if (conversion.threads.most() > 0 && source.size() >= held_stretch_lines) {
            convert_held_in_stretches(dialect, source, conversion.end_main, conversion.PredText, conversion.Spisok_main,
                                      host, conversion.threads);
        } else {
            ReplacementList::Scratch scratch(conversion.Spisok_main);
            convert_lines(dialect, lines, sink, conversion.PredText, conversion.Spisok_main, scratch, host);
        }
    } catch (const LineGrowsTooLong& error) {
        throw FileError(FileFailure::line_grows, paths.source_path, error.source_line());
    } catch (const std::bad_alloc&) {
        throw FileError(FileFailure::out_of_memory, paths.source_path);
    }
    write_text_file(paths.ssl_path, conversion.end_main);
}

}  // namespace zanver
