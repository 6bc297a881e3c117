// A source converted a stretch at a time on several threads: the same bytes, counts and
// failures as one thread converting it line by line, whatever the stretches' edges and the
// pass's guesses at them.
#include "io/stretched_run.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/dialect.h"
#include "core/run_frame.h"
#include "io/byte_stream.h"
#include "io/file_error.h"
#include "io/streamed_run.h"
#include "tests/support/run_support.h"
#include "tests/support/source_pieces.h"

namespace zanver {
namespace {

struct Outcome {
    std::string bytes;  // the output, or what the run failed with
    RunCounts counts;
};

Outcome converted(Dialect dialect, const std::string& source, const std::string& output, const ReplacementList& list,
                  bool debug, const OutputForm& form, const Stretches* stretches) {
    Outcome outcome;
    try {
        ByteReader reader = ByteReader::open(source);
        ByteWriter writer = ByteWriter::create(output);
        if (stretches != nullptr) {
            outcome.counts = convert_in_stretches(dialect, reader, writer, list, debug, form, *stretches);
        } else {
            ReplacementList::Scratch scratch(list);
            QuietHost host(debug);
            outcome.counts = convert_stream(dialect, reader, writer, list, scratch, host, nullptr, form);
        }
        outcome.bytes = test::read_bytes(output);
    } catch (const LineGrowsTooLong& error) {
        outcome.bytes = "grows at " + std::to_string(error.source_line());
    } catch (const FileError& error) {
        outcome.bytes = error.what();
    }
    return outcome;
}

void expect_same(const Outcome& stretched, const Outcome& plain) {
    ASSERT_EQ(stretched.bytes, plain.bytes);
    test::expect_same_counts(stretched.counts, plain.counts);
}

// Random sources of both dialects, most of them settled in the routines' bodies or the
// Ruby code after a few lines and some never, with the lines that move the pass anywhere
// in them; with and without a list and debugging, both output forms, cut into stretches
// of every small size and converted on one to eight threads.
TEST(StretchedRun, GivesWhatOneThreadGivesLineByLine) {
    const std::vector<std::string>& ipp_pieces = test::ipp_source_pieces;
    const std::vector<std::string>& ruby_pieces = test::ruby_source_pieces;
    const std::string settled_ipp = "p\nVar\n\tv;\nfunction f;\nbegin\n";
    const std::string settled_ruby =
        "#\nprocedure checkPartyMembersNearDoor;\nprocedure s;\nprocedure checkPartyMembersNearDoor\nend\n";
    const std::string breaks[] = {"\r\n", "\n", "\r"};
    std::mt19937 random(11);
    const auto below = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    test::TempFolder folder;
    const std::string source = folder.file("source");
    for (int round = 0; round < 160; ++round) {
        const Dialect dialect = round % 2 == 0 ? Dialect::ipp : Dialect::ruby;
        const std::vector<std::string>& pieces = dialect == Dialect::ipp ? ipp_pieces : ruby_pieces;
        std::string text = round % 4 < 3 ? (dialect == Dialect::ipp ? settled_ipp : settled_ruby) : "";
        const std::string& line_break = breaks[below(3)];
        for (std::size_t line = below(200); line > 0; --line) {
            for (std::size_t n = below(4); n > 0; --n) text += pieces[below(pieces.size())];
            // Mostly one kind of line break, as in a real script, now and then another.
            text += below(8) == 0 ? breaks[below(3)] : line_break;
        }
        if (below(2) == 0) text += "x";  // a last line without a line break
        test::write_bytes(source, text);
        std::vector<Entry> entries;
        if (round % 3 != 0) entries = {{"x", "op_y"}, {"f", "\tf"}, {"end", "begin"}, {"'", "?"}};
        const ReplacementList list(entries);
        const bool debug = round % 5 == 0;
        const OutputForm form{.lf_line_ends = round % 7 == 0};
        const Outcome plain = converted(dialect, source, folder.file("plain"), list, debug, form, nullptr);
        for (const std::size_t bytes : {1u, 2u, 5u, 16u, 64u, 1000u}) {
            const Stretches stretches{.threads = 1 + below(8), .bytes = bytes};
            SCOPED_TRACE(testing::PrintToString(text) + " in stretches of " + std::to_string(bytes) + " on " +
                         std::to_string(stretches.threads) + " threads");
            expect_same(converted(dialect, source, folder.file("stretched"), list, debug, form, &stretches), plain);
        }
    }
}

// Sources with nothing, one line, or a line break alone.
TEST(StretchedRun, ConvertsTheSmallestSources) {
    test::TempFolder folder;
    const std::string source = folder.file("source");
    const ReplacementList list;
    for (const char* text : {"", "p", "p\r\n", "\n", "\r", "\r\n\r\n", "p\nVar"}) {
        for (const Dialect dialect : {Dialect::ipp, Dialect::ruby}) {
            SCOPED_TRACE(testing::PrintToString(std::string(text)));
            test::write_bytes(source, text);
            const Outcome plain = converted(dialect, source, folder.file("plain"), list, false, {}, nullptr);
            const Stretches stretches{.threads = 3, .bytes = 1};
            expect_same(converted(dialect, source, folder.file("stretched"), list, false, {}, &stretches), plain);
        }
    }
}

// A list that grows a line past the limit in a late stretch names the same line, and a
// line past the read limit fails the run as "too big"; the old output stays either way.
TEST(StretchedRun, FailsAsOneThreadFailsAndLeavesTheOldOutput) {
    test::TempFolder folder;
    const std::string source = folder.file("one_a.ipp");
    std::string text = "p\r\nVar\r\nfunction f;\r\nbegin\r\n";
    for (int i = 0; i < 500; ++i) text += "  b;\r\n";
    text += "  a;\r\nend\r\n";
    for (int i = 0; i < 500; ++i) text += "  b;\r\n";
    test::write_bytes(source, text);
    const std::string output = folder.file("out.ssl");
    test::write_bytes(output, "old output\r\n");
    const ReplacementList doubling(std::vector<Entry>(40, Entry{"a", "aa"}));
    const std::string message = folder.file("") + "one_a.ipp: the replacement list grows line 505 past the limit";
    for (const std::size_t bytes : {7u, 4096u}) {
        const Stretches stretches{.threads = 4, .bytes = bytes};
        const Outcome outcome = converted(Dialect::ipp, source, output, doubling, false, {}, &stretches);
        EXPECT_EQ(outcome.bytes, "grows at 505") << bytes;
    }
    EXPECT_EQ(test::read_bytes(output), "old output\r\n");

    // Through convert_stream, on threads, a source of a few stretches or more.
    std::string large = text;
    while (large.size() < 2u << 20) large += "  b;\r\n";
    test::write_bytes(source, large);
    {
        ByteReader reader = ByteReader::open(source);
        ByteWriter writer = ByteWriter::create(output);
        ReplacementList::Scratch scratch(doubling);
        QuietHost host;
        try {
            convert_stream(Dialect::ipp, reader, writer, doubling, scratch, host, nullptr, {}, 4);
            FAIL() << "the run went on";
        } catch (const FileError& error) {
            EXPECT_EQ(std::string(error.what()).substr(0, message.size()), message);
        }
    }
    EXPECT_EQ(test::read_bytes(output), "old output\r\n");

    const std::string too_big = folder.file("") + "one_a.ipp is too big";
    for (const char* line_break : {"\n", "\r", "\r\n"}) {
        std::string long_line = "p\nVar\nfunction f;\nbegin\n";
        for (int i = 0; i < 10; ++i) long_line += "b;" + std::string(line_break);
        long_line += std::string(300, 'x') + line_break + "end\n";
        test::write_bytes(source, long_line);
        for (const std::size_t bytes : {1u, 64u, 1000u}) {
            const Stretches stretches{.threads = 2, .bytes = bytes, .limits = {.line_bytes = 299}};
            const Outcome outcome = converted(Dialect::ipp, source, output, {}, false, {}, &stretches);
            EXPECT_EQ(outcome.bytes.substr(0, too_big.size()), too_big) << bytes;
            const Stretches roomy{.threads = 2, .bytes = bytes, .limits = {.line_bytes = 300}};
            EXPECT_EQ(converted(Dialect::ipp, source, output, {}, false, {}, &roomy).bytes,
                      converted(Dialect::ipp, source, output, {}, false, {}, nullptr).bytes);
        }
    }
}

// A large source through convert_stream on threads: what one thread writes.
TEST(StretchedRun, LargeSourcesGoOnThreadsWithTheSameBytes) {
    test::TempFolder folder;
    const std::string source = folder.file("source");
    std::string text = "p\r\nVar\r\n\tv;\r\nfunction f;\r\nbegin\r\n";
    for (int i = 0; text.size() < 3u << 20; ++i)
        text += "\tif x = 'a' then GVAR[G]:=" + std::to_string(i) + "; op_f(x)\r\n";
    text += "begin\r\nend.\r\nafter\r\n";
    test::write_bytes(source, text);
    const ReplacementList list(std::vector<Entry>{{"f(", "F\t("}, {"x", "y"}});
    for (const Dialect dialect : {Dialect::ipp, Dialect::ruby}) {
        RunCounts counts[2];
        for (const std::size_t threads : {1u, 8u}) {
            ByteReader reader = ByteReader::open(source);
            ByteWriter writer = ByteWriter::create(folder.file(std::to_string(threads)));
            ReplacementList::Scratch scratch(list);
            QuietHost host;
            counts[threads == 8] = convert_stream(dialect, reader, writer, list, scratch, host, nullptr, {}, threads);
        }
        EXPECT_EQ(test::read_bytes(folder.file("8")), test::read_bytes(folder.file("1")));
        EXPECT_EQ(counts[1].lines_read, counts[0].lines_read);
        EXPECT_EQ(counts[1].lines_written, counts[0].lines_written);
    }
}

}  // namespace
}  // namespace zanver
