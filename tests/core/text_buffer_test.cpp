// Line rules of the text buffer: how file bytes split into lines and go back out.
#include "core/text_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/line_sink.h"
#include "core/run_output.h"
#include "io/text_files.h"
#include "tests/support/run_support.h"

namespace zanver {
namespace {

using Lines = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

TEST(TextBuffer, SplitsBytesIntoLines) {
    const SplitCase cases[] = {
        {"empty file", "", {}},
        {"no final break", "a", {"a"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"final break opens no line", "a\r\n", {"a"}},
        {"only a break", "\r\n", {""}},
        {"only a lone LF", "\n", {""}},
        {"only a lone CR", "\r", {""}},
        {"empty lines kept", "\r\n\r\nx\r\n\r\n", {"", "", "x", ""}},
        {"mixed ends", "1\r\n2\n3\r4", {"1", "2", "3", "4"}},
        {"LF then CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF is two breaks", "a\r\r\nb", {"a", "", "b"}},
        {"CR LF LF is two breaks", "a\r\n\nb", {"a", "", "b"}},
        {"CR only text", "a\rbb\r\rccc", {"a", "bb", "", "ccc"}},
        {"NUL and high bytes kept",
         std::string("a\0b\xC0\xFF\x80\r\n\0", 9),
         {std::string("a\0b\xC0\xFF\x80", 6), std::string(1, '\0')}},
        {"spaces and TABs kept", " \t x \t\r\n", {" \t x \t"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextBuffer buffer = TextBuffer::from_bytes(c.bytes);
        EXPECT_EQ(buffer.lines(), c.lines);
        ASSERT_EQ(buffer.size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(buffer.line(i), c.lines[i]) << "line " << i;
    }
}

TEST(TextBuffer, ReadingReplacesTheWholeContent) {
    TextBuffer buffer{"old 1", "old 2", "old 3"};
    buffer.assign_bytes("new\r\n");
    EXPECT_EQ(buffer.lines(), Lines{"new"});
    buffer.assign_bytes("");
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(buffer.line(0), "");
}

TEST(TextBuffer, IndexAtOrPastTheEndGivesAnEmptyLine) {
    const TextBuffer buffer = TextBuffer::from_bytes("one\r\ntwo\r\n");
    EXPECT_EQ(buffer.line(1), "two");
    EXPECT_EQ(buffer.line(2), "");
    EXPECT_EQ(buffer.line(100), "");
    EXPECT_EQ(buffer.line(static_cast<std::size_t>(-1)), "");
    EXPECT_EQ(TextBuffer().line(0), "");
}

TEST(TextBuffer, AppendAddsAtTheEndEmptyLinesIncluded) {
    TextBuffer buffer = TextBuffer::from_bytes("a\r\n");
    buffer.append("");
    buffer.append("b");
    buffer.append("");
    EXPECT_EQ(buffer.lines(), (Lines{"a", "", "b", ""}));
    EXPECT_EQ(buffer.to_bytes(), "a\r\n\r\nb\r\n\r\n");
    buffer.clear();
    EXPECT_TRUE(buffer.empty());
    buffer.append("");
    EXPECT_EQ(buffer.size(), 1u);
    EXPECT_EQ(buffer.to_bytes(), "\r\n");
}

TEST(TextBuffer, WritesEveryLineFollowedByCrLf) {
    struct Case {
        Lines lines;
        std::string bytes;
    };
    const Case cases[] = {
        {{}, ""},
        {{""}, "\r\n"},
        {{"a", "", "b"}, "a\r\n\r\nb\r\n"},
        {{std::string("\0\xE9", 2), "\t"}, std::string("\0\xE9\r\n\t\r\n", 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        TextBuffer buffer;
        for (const auto& line : c.lines) buffer.append(line);
        EXPECT_EQ(buffer.to_bytes(), c.bytes);
        EXPECT_EQ(buffer.byte_size(), c.bytes.size());
        // What was written reads back as the same lines.
        EXPECT_EQ(TextBuffer::from_bytes(buffer.to_bytes()).lines(), c.lines);
    }
}

TEST(TextBuffer, WideningTabsOnTheWayInKeepsLineBoundaries) {
    // The run output widens each TAB to two spaces as it appends to a buffer; a run that
    // keeps its TABs appends the lines as they are.
    struct Case {
        Lines lines;
        bool expand_tabs;
        Lines expected;
    };
    const Case cases[] = {
        {{"\ta\t", "", "\t", "b", "\t\t"}, true, {"  a  ", "", "  ", "b", "    "}},
        {{"", "", "x\ty"}, true, {"", "", "x  y"}},
        {{"no tabs", ""}, true, {"no tabs", ""}},
        {{"\t", "a\t", ""}, false, {"\t", "a\t", ""}},
        {{}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        TextBuffer buffer;
        TextBufferSink sink(buffer);
        RunOutput<TextBufferSink> output(sink, c.expand_tabs);
        for (const auto& line : c.lines) output.append(line);
        EXPECT_EQ(buffer.lines(), c.expected);
        ASSERT_EQ(buffer.size(), c.expected.size());
        EXPECT_EQ(buffer.line(c.expected.size()), "");
        // Appending after the widened lines still lands at the end.
        buffer.append("end");
        EXPECT_EQ(buffer.line(c.expected.size()), "end");
    }
}

// The line rules written out plainly, byte by byte.
Lines plain_split(const std::string& bytes) {
    Lines lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lines.push_back(line);
            line.clear();
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += bytes[i];
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST(TextBuffer, ReadingAFileSplitsLikeTheBytesWhereverTheBreaksFall) {
    test::TempFolder folder;
    const std::string name = folder.file("source.txt");
    std::vector<std::string> files;
    // Breaks around the sizes a file is read in, so a CR LF may be cut in two.
    const std::size_t block = std::size_t{1} << 16;
    for (std::size_t at = block - 2; at <= block + 1; ++at) {
        for (const char* line_break : {"\r\n", "\r", "\n", "\r\r\n", "\n\r", "\r\n\r\n"}) {
            files.push_back(std::string(at, 'a') + line_break + "b");
            files.push_back(std::string(at, 'a') + line_break);
        }
    }
    // And random text that is mostly line breaks.
    std::mt19937 random(5);
    for (int n = 0; n < 2; ++n) {
        std::string bytes(3 * block + static_cast<std::size_t>(n) * 7919, 'a');
        for (char& c : bytes) c = "ab\r\n\r"[random() % 5];
        files.push_back(bytes);
    }
    for (const auto& bytes : files) {
        SCOPED_TRACE(std::to_string(bytes.size()) + " bytes ending in " +
                     testing::PrintToString(bytes.substr(bytes.size() - 4)));
        test::write_bytes(name, bytes);
        TextBuffer buffer{"stale"};
        read_text_file(buffer, name);
        const Lines expected = plain_split(bytes);
        ASSERT_EQ(buffer.size(), expected.size());
        ASSERT_TRUE(buffer.lines() == expected);
        ASSERT_TRUE(TextBuffer::from_bytes(bytes).lines() == expected);
    }
}

TEST(TextBuffer, AFailedReadLeavesTheBufferAsItWas) {
    test::TempFolder folder;
    TextBuffer buffer{"kept", ""};
    EXPECT_THROW(read_text_file(buffer, folder.file("missing.txt")), FileError);
    EXPECT_EQ(buffer.lines(), (Lines{"kept", ""}));
}

// The window reads each run's source into the room of the last one: the text lands where
// the last one was, and a read that fails leaves no part of a text behind.
TEST(TextBuffer, AReadIntoTheLastTextsRoomReusesItAndFailsEmpty) {
    test::TempFolder folder;
    const std::string first = folder.file("first.ipp");
    const std::string second = folder.file("second.ipp");
    std::string bytes;
    for (int line = 0; line < 50000; ++line) bytes += "line " + std::to_string(line) + (line % 3 ? "\r\n" : "\n");
    test::write_bytes(first, bytes);
    test::write_bytes(second, bytes.substr(0, bytes.size() / 2) + "\rlast");
    TextBuffer buffer;
    ByteReader first_reader = ByteReader::open(first);
    read_text_file_reusing(buffer, first_reader);
    EXPECT_TRUE(buffer.lines() == plain_split(bytes));
    const char* const room = buffer.line(0).data();
    ByteReader second_reader = ByteReader::open(second);
    read_text_file_reusing(buffer, second_reader);
    EXPECT_TRUE(buffer.lines() == plain_split(bytes.substr(0, bytes.size() / 2) + "\rlast"));
    EXPECT_EQ(buffer.line(0).data(), room);

    // One line past the limit for a line.
    const std::string endless = folder.file("endless.ipp");
    test::write_bytes(endless, "");
    std::filesystem::resize_file(endless, ReadLimits{}.line_bytes + 1);
    ByteReader endless_reader = ByteReader::open(endless);
    EXPECT_THROW(read_text_file_reusing(buffer, endless_reader), FileError);
    EXPECT_TRUE(buffer.empty());
}

// A written text is its lines, each followed by CR LF, whatever their lengths against the
// blocks the lines go out in: lines that fill a block exactly or miss it by a byte, a line
// longer than a block, none at all, and an output smaller than a block.
TEST(TextBuffer, AWrittenFileHoldsEveryLineWithCrLfAcrossItsBlocks) {
    test::TempFolder folder;
    const std::string out = folder.file("out.ssl");
    constexpr std::size_t block = std::size_t{1} << 18;
    const std::vector<std::vector<std::size_t>> cases = {
        {},
        {0},
        {5, 0, 7},
        {block - 2, 3},
        {block - 1, block - 2, 1},
        {block, 0, 4},
        {10, 3 * block + 5, 10},
        std::vector<std::size_t>(40000, 13),
    };
    for (const std::vector<std::size_t>& sizes : cases) {
        TextBuffer text;
        for (std::size_t i = 0; i < sizes.size(); ++i)
            text.append(std::string(sizes[i], static_cast<char>('a' + i % 26)));
        write_text_file(out, text);
        EXPECT_EQ(test::read_bytes(out), text.to_bytes()) << sizes.size() << " lines";
    }
}

// What a reserve tells its advice: each block's room, and how much of it is expected to
// fill, never more than the room; the source's splitter expects its text's whole length.
struct Advised {
    const void* data;
    std::size_t room;
    std::size_t filled;
};
std::vector<Advised> advised;
void record_advice(void* data, std::size_t room, std::size_t filled) noexcept {
    advised.push_back({data, room, filled});
}

TEST(TextBuffer, AReserveTellsItsAdviceTheRoomAndWhatIsExpectedToFill) {
    struct Case {
        const char* name;
        std::size_t bytes, lines, expected_bytes, expected_lines;
    };
    const Case cases[] = {
        {"a part of the room", 100000, 20000, 60000, 5000},
        {"nothing expected", 100000, 20000, 0, 0},
        {"more than the room", 1000, 100, 5000, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextBuffer buffer;
        advised.clear();
        buffer.reserve(c.bytes, c.lines, record_advice, c.expected_bytes, c.expected_lines);
        ASSERT_EQ(advised.size(), 2u);
        EXPECT_GE(advised[0].room, c.bytes);
        EXPECT_GE(advised[1].room, (c.lines + 1) * 4);
        EXPECT_EQ(advised[0].filled, std::min(c.expected_bytes, advised[0].room));
        EXPECT_EQ(advised[1].filled, std::min((c.expected_lines + 1) * 4, advised[1].room));
        // The text appended lands in the block advised.
        buffer.append("some line");
        EXPECT_EQ(static_cast<const void*>(buffer.line(0).data()), advised[0].data);
    }

    // A source split into a buffer: its whole length is expected.
    advised.clear();
    TextBuffer source;
    TextBuffer::Splitter splitter(source, 320000, record_advice);
    ASSERT_EQ(advised.size(), 2u);
    EXPECT_EQ(advised[0].filled, 320000u);
    EXPECT_GT(advised[1].filled, 4u);
    EXPECT_LE(advised[1].filled, advised[1].room);
}

}  // namespace
}  // namespace zanver
