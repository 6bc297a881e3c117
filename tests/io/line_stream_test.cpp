// The streamed ends of a run: lines read block by block, output written block by block,
// the read limits, a source failing part way, and the same bytes as a run over buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/dialect.h"
#include "core/line_sink.h"
#include "core/line_source.h"
#include "core/run_frame.h"
#include "io/block_line_sink.h"
#include "io/block_line_source.h"
#include "io/buffered_run.h"
#include "io/byte_stream.h"
#include "io/file_error.h"
#include "io/output_guards.h"
#include "io/read_limits.h"
#include "io/streamed_run.h"
#include "tests/support/run_support.h"
#include "tests/support/source_pieces.h"

namespace zanver {
namespace {

using Lines = std::vector<std::string>;

// Every line of a block source, and before each read the line peek() showed for it.
struct ReadBack {
    Lines lines;
    Lines peeked;
};

ReadBack read_back(const std::string& file, std::size_t block, ReadLimits limits = {}) {
    ByteReader reader = ByteReader::open(file);
    BlockLineSource source(reader, limits, block);
    ReadBack back;
    back.peeked.emplace_back(source.peek());
    while (source.advance()) {
        // Taken before peeking, which may move the current line.
        back.lines.emplace_back(source.current());
        back.peeked.emplace_back(source.peek());
    }
    return back;
}

#ifndef _WIN32
// What a streamed ipp run with an empty list reports as its failure ("" when it succeeds).
std::string stream_failure(ByteReader& reader, ByteWriter& writer) {
    QuietHost host;
    const ReplacementList list{};
    ReplacementList::Scratch scratch(list);
    try {
        convert_stream(Dialect::ipp, reader, writer, list, scratch, host);
    } catch (const FileError& error) {
        return error.what();
    }
    return "";
}
#endif

// Texts of a few bytes, line breaks of every kind among them, cut into blocks of every
// small size: the lines are those of the text read whole, and peek() shows each one
// before it is read (and an empty line at the end).
TEST(BlockLineSource, SplitsLikeTheTextBufferWhereverTheBlocksEnd) {
    test::TempFolder folder;
    const std::string file = folder.file("text");
    std::mt19937 random(2024);
    const std::string alphabet = "ab\r\n\r\n\t";
    for (int round = 0; round < 400; ++round) {
        std::string text(random() % 40, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        test::write_bytes(file, text);
        const Lines whole = TextBuffer::from_bytes(text).lines();
        Lines peeked = whole;
        peeked.emplace_back();
        for (const std::size_t block : {1u, 2u, 3u, 5u, 64u}) {
            SCOPED_TRACE(testing::PrintToString(text) + " in blocks of " + std::to_string(block));
            const ReadBack back = read_back(file, block);
            EXPECT_EQ(back.lines, whole);
            EXPECT_EQ(back.peeked, peeked);
        }
    }
}

// A source stops with "too big", naming it, one byte past either limit, and not before.
TEST(BlockLineSource, StopsOneBytePastTheLimits) {
    test::TempFolder folder;
    const std::string file = folder.file("text");
    const ReadLimits limits{20, 6};
    struct Case {
        std::string text;
        bool too_big;
    };
    const Case cases[] = {
        {"123456\r\n123456\r\n1234", false},  // 20 bytes, lines of 6
        {"123456\r\n123456\r\n12345", true},  // 21 bytes
        {"1234567\r\n", true},                // a line of 7
        {"123456", false},                    // the last line without a break
        {"1234567", true},
        {"\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::write_bytes(file, c.text);
        for (const std::size_t block : {1u, 4u, 64u}) {
            try {
                const ReadBack back = read_back(file, block, limits);
                EXPECT_FALSE(c.too_big);
                EXPECT_EQ(back.lines, TextBuffer::from_bytes(c.text).lines());
            } catch (const FileError& error) {
                EXPECT_TRUE(c.too_big);
                EXPECT_EQ(error.failure(), FileFailure::too_big);
                EXPECT_EQ(error.file_name(), file);
            }
        }
    }
}

// A recording sink: each line with the source line it came from.
class TaggedLines final : public LineSink {
public:
    void append(std::string_view line, std::size_t source_line) override {
        lines.push_back(std::to_string(source_line) + ": " + std::string(line));
    }
    Lines lines;
};

// The sink learns where every line came from; the counts take in the whole source, the
// lines after the ipp end of program too, and every marked line.
TEST(RunFrame, TagsEveryOutputLineWithItsSourceLineAndCounts) {
    const TextBuffer source{"p", "Var", "  v;", "function f;", "begin", "\tJHdr;", "begin", "end.", "after", "more"};
    TextBufferSource lines(source);
    TaggedLines sink;
    QuietHost host(true);
    const ReplacementList list{};
    ReplacementList::Scratch scratch(list);
    const RunCounts counts = convert_lines(Dialect::ipp, lines, sink, header_template(), list, scratch, host);
    EXPECT_EQ(sink.lines, (Lines{"0: #include \"..\\headers\\define.h\"", "0: #include \"..\\headers\\updatmap.h\"",
                                 "0: #include \"..\\headers\\command.h\"", "0: ", "2: /*", "3: variable  v;", "4: */",
                                 "4: ", "4: // export variable", "4: ", "4: function f", "5: begin", "5: /*",
                                 "6: *??? call*  JHdr;", "7: "}));
    EXPECT_EQ(counts.lines_read, 10u);
    EXPECT_EQ(counts.lines_written, sink.lines.size());
    EXPECT_EQ(counts.marked_lines, 1u);
}

// Streamed and held whole, every conversion gives the same bytes: both dialects, with and
// without debugging, TABs, every kind of line break, outputs far larger than a block.
TEST(RunFrame, StreamedRunWritesWhatTheBufferedRunWrites) {
    std::string big_ipp = "p\nVar\n\tv;\nfunction f;\nbegin\n";
    std::string big_ruby =
        "#\rprocedure checkPartyMembersNearDoor;\r\tx\rprocedure s;\r"
        "procedure checkPartyMembersNearDoor\rend\r";
    for (int i = 0; i < 40000; ++i) {
        big_ipp += "\tif x = 'a' then GVAR[G]:=" + std::to_string(i) + ";\r\n";
        big_ruby += "\top_f(op_g(" + std::to_string(i) + "));\r\n";
    }
    big_ipp += "begin\nend.\n";
    struct Case {
        Dialect dialect;
        const std::string* source;
        bool debug;
    };
    const Case cases[] = {{Dialect::ipp, &big_ipp, false},
                          {Dialect::ipp, &big_ipp, true},
                          {Dialect::ruby, &big_ruby, false},
                          {Dialect::ruby, &big_ruby, true}};
    const std::vector<Entry> entries{{"f(", "F\t("}, {"x", "y"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(list_file_name(c.dialect)) + (c.debug ? " debug" : ""));
        test::TempFolder folder;
        test::write_bytes(folder.file("source"), *c.source);
        Conversion conversion;
        conversion.Spisok_main.assign(entries);
        QuietHost host(c.debug);
        convert(c.dialect, conversion, {folder.file("source"), folder.file("held.ssl")}, host);
        ByteReader reader = ByteReader::open(folder.file("source"));
        ByteWriter writer = ByteWriter::create(folder.file("streamed.ssl"));
        ReplacementList::Scratch scratch(conversion.Spisok_main);
        const RunCounts counts = convert_stream(c.dialect, reader, writer, conversion.Spisok_main, scratch, host);
        const std::string held = test::read_bytes(folder.file("held.ssl"));
        EXPECT_GT(held.size(), 2 * BlockLineSink::block_size);
        EXPECT_EQ(test::read_bytes(folder.file("streamed.ssl")), held);
        EXPECT_EQ(counts.lines_read, conversion.t_main.size());
        EXPECT_EQ(counts.lines_written, conversion.end_main.size());
    }
}

// Lines handed on as views into a block that reads on while they are stepped: sources
// of short random lines, both dialects, with and without a list and debugging, read in
// blocks of every small size, give what the plain loops give over the text held whole.
TEST(RunFrame, LinesViewedInSmallBlocksGiveWhatThePlainLoopsGive) {
    const std::vector<std::string>& ipp_pieces = test::ipp_source_pieces;
    const std::vector<std::string>& ruby_pieces = test::ruby_source_pieces;
    const std::string breaks[] = {"\r\n", "\n", "\r"};
    std::mt19937 random(7);
    const auto below = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    test::TempFolder folder;
    const std::string file = folder.file("source");
    std::size_t changed = 0;
    for (int round = 0; round < 300; ++round) {
        const Dialect dialect = round % 2 == 0 ? Dialect::ipp : Dialect::ruby;
        const std::vector<std::string>& pieces = dialect == Dialect::ipp ? ipp_pieces : ruby_pieces;
        std::string text;
        for (std::size_t line = below(30); line > 0; --line) {
            for (std::size_t n = below(4); n > 0; --n) text += pieces[below(pieces.size())];
            text += breaks[below(3)];
        }
        test::write_bytes(file, text);
        const TextBuffer whole = TextBuffer::from_bytes(text);
        std::vector<Entry> entries;
        if (round % 4 >= 2) entries = {{"x", "op_y"}, {"f", "\tf"}, {"end", "begin"}, {"'", "?"}};
        const ReplacementList list(entries);
        ReplacementList::Scratch scratch(list);
        QuietHost host(round % 3 == 0);
        TextBufferSource plain_source(whole);
        TextBuffer plain;
        TextBufferSink plain_sink(plain);
        const RunCounts plain_counts =
            convert_lines(dialect, plain_source, plain_sink, header_template(), list, scratch, host, plain_scans);
        changed += plain.size() != whole.size() + 4 ? 1 : 0;
        for (const std::size_t block : {1u, 2u, 3u, 7u, 64u}) {
            SCOPED_TRACE(testing::PrintToString(text) + " in blocks of " + std::to_string(block));
            ByteReader reader = ByteReader::open(file);
            BlockLineSource source(reader, {}, block);
            TextBuffer viewed;
            TextBufferSink sink(viewed);
            const RunCounts counts = convert_lines(dialect, source, sink, header_template(), list, scratch, host);
            ASSERT_EQ(viewed.lines(), plain.lines());
            EXPECT_EQ(counts.lines_read, plain_counts.lines_read);
            EXPECT_EQ(counts.marked_lines, plain_counts.marked_lines);
        }
    }
    EXPECT_GT(changed, 100u);
}

#ifdef __GLIBC__
// A stream that gives `good` bytes of `text`, then fails as a disk with a bad block does.
class FailingStream {
public:
    FailingStream(std::string text, std::size_t good) : text_(std::move(text)), good_(good) {}
    std::FILE* open() {
        cookie_io_functions_t functions{};
        functions.read = [](void* cookie, char* into, std::size_t size) -> ssize_t {
            auto& self = *static_cast<FailingStream*>(cookie);
            if (self.at_ >= self.good_) {
                errno = EIO;
                return -1;
            }
            const std::size_t n = std::min(size, self.good_ - self.at_);
            self.text_.copy(into, n, self.at_);
            self.at_ += n;
            return static_cast<ssize_t>(n);
        };
        return fopencookie(this, "r", functions);
    }

private:
    std::string text_;
    std::size_t good_;
    std::size_t at_ = 0;
};

// A source whose reading fails part way, after blocks of output went out already, leaves
// no partial output: an old output stays byte for byte as it was, a new one does not stay,
// and nothing else is left beside it.
TEST(RunFrame, SourceFailingPartWayLeavesNoPartialOutput) {
    std::string source = "p\r\nVar\r\nfunction f;\r\n";
    while (source.size() < 4 * BlockLineSource::block_size) source += "  display_msg('a line of text');\r\n";
    for (const bool old_output : {true, false}) {
        SCOPED_TRACE(old_output ? "over an old output" : "no output before");
        test::TempFolder folder;
        const std::string output = folder.file("out.ssl");
        if (old_output) test::write_bytes(output, "old output\r\n");
        FailingStream failing(source, 3 * BlockLineSource::block_size);
        std::FILE* stream = failing.open();
        ASSERT_NE(stream, nullptr);
        {
            ByteReader reader(stream, "bad.ipp");
            ByteWriter writer = ByteWriter::create(output);
            EXPECT_EQ(stream_failure(reader, writer), "Cannot open file bad.ipp");
        }
        std::fclose(stream);
        if (old_output)
            EXPECT_EQ(test::read_bytes(output), "old output\r\n");
        else
            EXPECT_FALSE(std::filesystem::exists(output));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), old_output ? 1 : 0);
    }
}
#endif

// Forty entries that each double "a": the line would grow to a thousand billion bytes.
// The run stops once it passes the limit, in bounded memory, naming the source line, and
// the old output stays.
TEST(RunFrame, AListThatGrowsALinePastTheLimitStopsTheRunNamingTheLine) {
    test::TempFolder folder;
    const std::string source = folder.file("one_a.ipp");
    test::write_bytes(source, "p\r\nVar\r\nfunction f;\r\nbegin\r\n  b;\r\n  a;\r\nend\r\n");
    const std::string output = folder.file("out.ssl");
    test::write_bytes(output, "old output\r\n");
    const std::vector<Entry> doubling(40, Entry{"a", "aa"});
    const std::string message = "one_a.ipp: the replacement list grows line 6 past the limit of 64 MiB for one line";
    Conversion conversion;
    conversion.Spisok_main.assign(doubling);
    QuietHost host(false);
    {
        ByteReader reader = ByteReader::open(source);
        ByteWriter writer = ByteWriter::create(output);
        ReplacementList::Scratch scratch(conversion.Spisok_main);
        try {
            convert_stream(Dialect::ipp, reader, writer, conversion.Spisok_main, scratch, host);
            FAIL() << "the run went on";
        } catch (const FileError& error) {
            EXPECT_EQ(error.failure(), FileFailure::line_grows);
            EXPECT_EQ(error.line(), 6u);
            EXPECT_EQ(std::string(error.what()), folder.file("") + message);
        }
    }
    try {
        convert(Dialect::ipp, conversion, {source, output}, host);
        FAIL() << "the window's run went on";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), folder.file("") + message);
    }
    EXPECT_EQ(test::read_bytes(output), "old output\r\n");
}

// The output may not be the list in use, under any of its names.
TEST(RunFrame, TheListInUseIsRefusedAsOutputUnderAnyName) {
    test::TempFolder folder;
    const std::string list = folder.file("ippmain.txt");
    test::write_bytes(list, "a\tb\r\n");
    const std::string source = folder.file("door.ipp");
    test::write_bytes(source, "p\r\nVar\r\n");
    std::filesystem::create_hard_link(list, folder.path() / "hard.txt");
    std::vector<std::string> names{list, folder.file("hard.txt"), folder.file("./ippmain.txt")};
#ifndef _WIN32
    std::filesystem::create_symlink("ippmain.txt", folder.path() / "soft.txt");
    names.push_back(folder.file("soft.txt"));
#endif
    Conversion conversion;
    QuietHost host(false);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        try {
            convert(Dialect::ipp, conversion, {source, name, list}, host);
            FAIL() << "the list was written";
        } catch (const FileError& error) {
            EXPECT_EQ(std::string(error.what()), name + " is the list in use; nothing written.");
        }
        ByteWriter writer = ByteWriter::create(name);
        EXPECT_THROW(refuse_output_as_list(platform::regular_file_identity(list), writer), FileError);
        refuse_output_as_list(std::nullopt, writer);
    }
    EXPECT_EQ(test::read_bytes(list), "a\tb\r\n");
    // Another file is written as ever.
    convert(Dialect::ipp, conversion, {source, folder.file("door.ssl"), list}, host);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "door.ssl"));
}

#ifndef _WIN32
// An output stream open on the source file itself (as "-o - a.ipp >> a.ipp" makes it) is
// refused before anything is read or written.
TEST(RunFrame, OutputStreamOnTheSourceIsRefused) {
    test::TempFolder folder;
    const std::string name = folder.file("a.ipp");
    test::write_bytes(name, "p\r\nVar\r\nfunction f;\r\n");
    std::FILE* appending = std::fopen(name.c_str(), "ab");
    ASSERT_NE(appending, nullptr);
    {
        ByteReader reader = ByteReader::open(name);
        ByteWriter writer(appending, "<stdout>");
        EXPECT_EQ(stream_failure(reader, writer), "<stdout> is the source itself; nothing written.");
    }
    std::fclose(appending);
    EXPECT_EQ(test::read_bytes(name), "p\r\nVar\r\nfunction f;\r\n");
}
#endif

}  // namespace
}  // namespace zanver
