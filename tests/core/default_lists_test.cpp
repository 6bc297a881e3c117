// The lists shipped in data/ and the examples converted with them.
#include <gtest/gtest.h>

#include <string>

#include "core/dialect.h"
#include "core/replacement_list.h"
#include "core/run_frame.h"
#include "core/run_output.h"
#include "io/buffered_run.h"
#include "io/streamed_run.h"
#include "io/text_files.h"
#include "tests/support/run_support.h"

#ifndef ZANVER_SOURCE_DIR
#error "ZANVER_SOURCE_DIR names the source tree"
#endif

namespace zanver {
namespace {

// ZANVER_SOURCE_DIR comes from the build; the #error above stops compilation when it is not
// defined.
std::string source_file(const std::string& relative) { return std::string(ZANVER_SOURCE_DIR) + "/" + relative; }

// ASCII text, every line ended by CR LF, as the program's own files are.
void expect_ascii_crlf_text(const std::string& bytes) {
    // An empty file fails at once. Then the last two bytes must be CR LF, and each byte must be
    // below 128 and belong to a CR LF pair. The ASSERTs stop at the first bad byte and report its
    // offset.
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        ASSERT_LT(byte, 128u) << "byte " << i;
        const bool lone_cr = byte == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
        const bool lone_lf = byte == '\n' && (i == 0 || bytes[i - 1] != '\r');
        ASSERT_FALSE(lone_cr) << "lone CR at " << i;
        ASSERT_FALSE(lone_lf) << "lone LF at " << i;
    }
}

// Each dialect's shipped list must be ASCII CR LF text that loads into at least four entries.
// Every entry needs a non-empty find text that differs from its replacement, because an entry that
// replaces a text with itself changes nothing.
TEST(DefaultLists, ParseToUsableEntries) {
    for (const Dialect dialect : {Dialect::ipp, Dialect::ruby}) {
        const std::string path = source_file("data/" + std::string(list_file_name(dialect)));
        SCOPED_TRACE(path);
        expect_ascii_crlf_text(test::read_bytes(path));
        ReplacementList list;
        load_spisok(list, path);
        EXPECT_GE(list.size(), 4u);  // the editor saves only lists of four entries or more
        for (const Entry& entry : list.entries()) {
            SCOPED_TRACE(entry.find);
            EXPECT_FALSE(entry.find.empty());
            EXPECT_NE(entry.find, entry.replace);
        }
    }
}

// What each dialect's pass leaves behind, as its own list repairs it.
TEST(DefaultLists, RepairWhatThePassesLeaveBehind) {
    ReplacementList ipp_list;
    load_spisok(ipp_list, source_file("data/ippmain.txt"));
    ReplacementList ruby_list;
    load_spisok(ruby_list, source_file("data/rubymain.txt"));
    struct Case {
        const ReplacementList& list;
        const char* line;
        const char* result;
    };
    // The ipp cases undo what doubling the comparison signs leaves behind (":==", "====", "!==")
    // and turn "<>" into "!=". The ruby cases drop "op_" and turn nil, &&, || and ! into 0, and,
    // or and not.
    const Case cases[] = {
        {ipp_list, "if x == 1 then y :== 2;", "if x == 1 then y := 2;"},
        {ipp_list, "if x ==== 1 then", "if x == 1 then"},
        {ipp_list, "if x !== 1 then", "if x != 1 then"},
        {ipp_list, "if x <> 1 then", "if x != 1 then"},
        {ipp_list, "function f", "procedure f"},
        {ipp_list, "DebugPrint(\"x\");", "debug_msg(\"x\");"},
        {ruby_list, "f(a,op_b,op_c)", "f(a,b,c)"},
        {ruby_list, "if (a != nil) && (b == 1) || !(c) then", "if (a != 0) and (b == 1) or not(c) then"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = c.line;
        // A Scratch is built for the list it serves and is handed to apply with it.
        ReplacementList::Scratch scratch(c.list);
        c.list.apply(line, scratch);
        EXPECT_EQ(line, c.result);
    }
}

// Each example is converted in a temporary folder with its dialect's shipped list. The result must
// match, byte for byte, the ".ssl" file stored beside the example.
TEST(Examples, ConvertToTheExpectedOutput) {
    struct Case {
        Dialect dialect;
        const char* source;
    };
    const Case cases[] = {{Dialect::ipp, "examples/door.ipp"}, {Dialect::ruby, "examples/door.rb"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string source = test::read_bytes(source_file(c.source));
        expect_ascii_crlf_text(source);
        test::TempFolder folder;
        const RunPaths paths{folder.file("source"), folder.file("source.ssl")};
        test::write_bytes(paths.source_path, source);
        Conversion conversion;
        load_spisok(conversion.Spisok_main, source_file("data/" + std::string(list_file_name(c.dialect))));
        QuietHost host;
        convert(c.dialect, conversion, paths, host);
        EXPECT_EQ(test::read_bytes(paths.ssl_path), test::read_bytes(source_file(std::string(c.source) + ".ssl")));
    }
}

TEST(Examples, MarkedLinesAreCounted) {
    TextBuffer lines;
    TextBufferSink sink(lines);
    RunOutput output(sink, true);
    for (const char* line : {"*???*x", "a *??? call*", "*??", "???", "", "**???", "*?? ?", "?*???"})
        output.append(line);
    EXPECT_EQ(output.marked_lines(), 4u);
    EXPECT_EQ(output.lines(), 8u);

    // With an empty list no replacement can add or remove a mark, so the count comes from the
    // pass's own marking alone.
    test::TempFolder folder;
    const std::string source = folder.file("door.ipp");
    test::write_bytes(source, test::read_bytes(source_file("examples/door.ipp")));
    ByteReader reader = ByteReader::open(source);
    ByteWriter writer = ByteWriter::create(folder.file("door.ipp.ssl"));
    QuietHost host;
    const ReplacementList list{};
    ReplacementList::Scratch scratch(list);
    const RunCounts counts = convert_stream(Dialect::ipp, reader, writer, list, scratch, host);
    // SetExportedVar, GetExportedvariable and JHdr each mark one line.
    EXPECT_EQ(counts.marked_lines, 3u);
}

}  // namespace
}  // namespace zanver
