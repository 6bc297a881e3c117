#pragma once
// The shared body of the two conversion run targets. An input is one flag byte (bit 0:
// the debug switch), then a list file, the separator "\n#@#\n" and the source; without a
// separator everything after the flag byte is the source and the list is empty. The
// source and the list go to files in a temp folder of this process and the run converts
// them as the window would: the output must begin with the header template, read back
// to the lines of end_main, and come out byte for byte the same when converted again.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/dialect.h"
#include "core/replacement_list.h"
#include "core/run_frame.h"
#include "core/text_buffer.h"
#include "fuzz_support.h"
#include "io/block_line_source.h"
#include "io/buffered_run.h"
#include "io/file_error.h"
#include "io/streamed_run.h"
#include "io/stretched_run.h"
#include "io/text_files.h"

namespace fuzz {

// Folders of fuzzing processes are named after the process id. libFuzzer ends a timed run
// and a crashing one without running exit handlers, so each process removes the folders
// of processes that are gone before it makes its own.
inline constexpr std::string_view folder_prefix = "zanver-fuzz-";

inline void remove_folders_of_ended_processes(const std::filesystem::path& base) {
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(base, error)) {
        const std::string name = item.path().filename().string();
        if (name.rfind(folder_prefix, 0) != 0) continue;
        const std::string digits = name.substr(folder_prefix.size());
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto pid = static_cast<pid_t>(std::stol(digits));
        if (::kill(pid, 0) != 0 && errno == ESRCH) std::filesystem::remove_all(item.path(), error);
    }
}

// The folder of this process. It goes to the memory-backed /dev/shm where there is one:
// on a disk, every truncated and rewritten file waits for the disk.
inline const std::filesystem::path& temp_folder() {
    static const std::filesystem::path folder = [] {
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0
                ? std::filesystem::path("/dev/shm")
                : std::filesystem::temp_directory_path();
        remove_folders_of_ended_processes(base);
        const std::filesystem::path own = base / (std::string(folder_prefix) + std::to_string(::getpid()));
        std::filesystem::remove_all(own, error);
        if (!std::filesystem::create_directory(own, error)) fail("cannot make a temp folder");
        return own;
    }();
    return folder;
}

// Checks that the run talks to its host as a window expects: busy once, idle once, the
// gauge maximum is the line count and the positions go 1, 2, ... in order.
class CheckingHost final : public zanver::RunHost {
public:
    explicit CheckingHost(bool debug) : debug_(debug) {}
    void begin_busy() override { ++begun; }
    void process_events() override { check(begun == 1 && ended == 0, "events processed while busy"); }
    void set_progress_maximum(std::size_t value) override { maximum = value; }
    void set_progress(std::size_t position) override {
        check(position == last_position + 1, "progress moves one line at a time");
        check(position < maximum, "progress stays below the maximum");
        last_position = position;
    }
    bool debug() override { return debug_; }
    void end_busy() override { ++ended; }

    int begun = 0;
    int ended = 0;
    std::size_t maximum = 0;
    std::size_t last_position = 0;

private:
    bool debug_;
};

inline std::string file_bytes(const std::string& name) { return zanver::read_file_bytes(name); }

inline void write_bytes(const std::string& name, std::string_view bytes) {
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    check(static_cast<bool>(file), "the input files are written");
}

inline int run_one_input(zanver::Dialect dialect, const std::uint8_t* data, std::size_t size) {
    if (size == 0) return -1;
    const bool debug = (data[0] & 1) != 0;
    const auto [list_bytes, source_bytes] = split(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

    const std::string list_path = (temp_folder() / "list.txt").string();
    const zanver::RunPaths paths{(temp_folder() / "source.txt").string(), (temp_folder() / "source.txt.ssl").string()};
    write_bytes(list_path, list_bytes);
    write_bytes(paths.source_path, source_bytes);

    zanver::Conversion conversion;
    zanver::load_spisok(conversion.Spisok_main, list_path);
    const zanver::TextBuffer source = zanver::TextBuffer::from_bytes(std::string(source_bytes));
    check(conversion.Spisok_main.entries() ==
              zanver::parse_spisok(zanver::TextBuffer::from_bytes(std::string(list_bytes))),
          "load_spisok reads the entries of the file");

    // Each line grows at most by the pass's own rewrites (a doubling of '=' signs and a
    // few fixed texts) and then by the list.
    const double lines_budget =
        2.0 * static_cast<double>(source_bytes.size()) + 200.0 * static_cast<double>(source.size() + 1);
    if (growth_bound(conversion.Spisok_main.entries()) * lines_budget > output_budget) return -1;

    std::string first_output;
    try {
        zanver::QuietHost quiet(debug);
        zanver::convert(dialect, conversion, paths, quiet);
        first_output = file_bytes(paths.ssl_path);
    } catch (const zanver::FileError&) {
        return 0;  // the one failure the run may report
    }

    const zanver::TextBuffer header = zanver::header_template();
    const zanver::TextBuffer& output = conversion.end_main;
    check(header.size() == 4, "the header template has four lines");
    check(output.size() >= header.size(), "the output holds at least the header template");
    for (std::size_t i = 0; i < header.size(); ++i)
        check(output.line(i) == header.line(i), "the output starts with the header template");
    check(conversion.t_main == source, "t_main holds the source lines");
    check(first_output == output.to_bytes(), "the file holds end_main, each line followed by CR LF");
    check(zanver::TextBuffer::from_bytes(first_output).lines() == output.lines(),
          "the file reads back to the lines of end_main");
    if (source.size() < 2) check(output == header, "a source under two lines gives only the header template");
    if (dialect == zanver::Dialect::ipp) check(first_output.find('\t') == std::string::npos, "ipp output holds no TAB");

    // Converting again, with the same buffers and with fresh ones, gives the same bytes.
    CheckingHost host(debug);
    zanver::convert(dialect, conversion, paths, host);
    check(host.begun == 1 && host.ended == 1, "busy and idle once each");
    check(host.maximum == source.size(), "the gauge maximum is the line count");
    check(host.last_position <= (source.size() > 0 ? source.size() - 1 : 0), "progress ends at the last line at most");
    check(file_bytes(paths.ssl_path) == first_output, "converting again gives the same bytes");

    zanver::Conversion fresh;
    zanver::load_spisok(fresh.Spisok_main, list_path);
    zanver::QuietHost quiet(debug);
    zanver::convert(dialect, fresh, paths, quiet);
    check(fresh.end_main == output, "a fresh conversion gives the same output");
    check(file_bytes(paths.ssl_path) == first_output, "a fresh conversion writes the same bytes");

    // Streamed as zanverc does it, and read in blocks of three bytes, so that line breaks
    // fall on every block edge: the same bytes and lines again.
    std::size_t streamed_marks = 0;
    {
        zanver::ByteReader reader = zanver::ByteReader::open(paths.source_path);
        zanver::ByteWriter writer = zanver::ByteWriter::create(paths.ssl_path);
        zanver::ReplacementList::Scratch stream_scratch(fresh.Spisok_main);
        const zanver::RunCounts counts =
            zanver::convert_stream(dialect, reader, writer, fresh.Spisok_main, stream_scratch, quiet);
        check(file_bytes(paths.ssl_path) == first_output, "the streamed conversion writes the same bytes");
        check(counts.lines_read == source.size() && counts.lines_written == output.size(), "the streamed counts hold");
        streamed_marks = counts.marked_lines;
    }
    // A stretch at a time on threads, with stretches of a few bytes, so that every line
    // break falls on a stretch's edge somewhere and the pass's guesses are wrong as often
    // as right: the same bytes and counts again.
    for (const std::size_t stretch_bytes : {std::size_t{1}, std::size_t{7}}) {
        zanver::ByteReader reader = zanver::ByteReader::open(paths.source_path);
        zanver::ByteWriter writer = zanver::ByteWriter::create(paths.ssl_path);
        const zanver::Stretches stretches{.threads = 3, .bytes = stretch_bytes};
        const zanver::RunCounts counts =
            zanver::convert_in_stretches(dialect, reader, writer, fresh.Spisok_main, debug, {}, stretches);
        check(file_bytes(paths.ssl_path) == first_output, "the stretched conversion writes the same bytes");
        check(counts.lines_read == source.size() && counts.lines_written == output.size() &&
                  counts.marked_lines == streamed_marks,
              "the stretched counts hold");
    }
    zanver::ByteReader reader = zanver::ByteReader::open(paths.source_path);
    zanver::BlockLineSource small_blocks(reader, {}, 3);
    zanver::TextBuffer lines;
    zanver::TextBufferSink sink(lines);
    zanver::ReplacementList::Scratch scratch(fresh.Spisok_main);
    zanver::convert_lines(dialect, small_blocks, sink, fresh.PredText, fresh.Spisok_main, scratch, quiet);
    check(lines == output, "reading in small blocks gives the same output");

    // The plain loops alone, without the byte-class prefilter and the vector scans, give
    // the same lines and marks.
    zanver::TextBufferSource plain_source(source);
    zanver::TextBuffer plain_lines;
    zanver::TextBufferSink plain_sink(plain_lines);
    const zanver::RunCounts plain = zanver::convert_lines(dialect, plain_source, plain_sink, fresh.PredText,
                                                          fresh.Spisok_main, scratch, quiet, zanver::plain_scans);
    check(plain_lines == output, "the plain loops give the same output");
    zanver::TextBufferSource fast_source(source);
    zanver::TextBuffer fast_lines;
    zanver::TextBufferSink fast_sink(fast_lines);
    const zanver::RunCounts fast =
        zanver::convert_lines(dialect, fast_source, fast_sink, fresh.PredText, fresh.Spisok_main, scratch, quiet);
    check(plain.marked_lines == fast.marked_lines, "the plain loops count the same marks");
    return 0;
}

}  // namespace fuzz
