#include "core/byte_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace zanver {
namespace {

ClassBits expected_bits(std::string_view set, std::string_view line) {
    ClassBits bits = 0;
    for (std::size_t i = 0; i < set.size(); ++i)
        if (line.find(set[i]) != std::string_view::npos) bits |= 1u << i;
    return bits;
}

TEST(ByteClasses, EachByteOfTheSetFoundAtEveryPlaceOfLinesOfEveryLength) {
    // Lines of every length around the 4-, 8- and 16-byte steps, with one byte of the set at
    // each place in turn, are where a wrongly gathered or an overlapping load shows.
    constexpr std::string_view set = "?\txJVf'=";
    const ByteClasses classes{set};
    for (std::size_t size = 0; size <= 40; ++size) {
        for (std::size_t at = 0; at < size; ++at) {
            for (std::size_t i = 0; i < set.size(); ++i) {
                std::string line(size, 'a');
                line[at] = set[i];
                SCOPED_TRACE(testing::Message() << "size " << size << ", byte " << i << " at " << at);
                EXPECT_EQ(classes.of(line), 1u << i);
                EXPECT_EQ(classes.of_without_vectors(line), 1u << i);
            }
        }
        EXPECT_EQ(classes.of(std::string(size, 'a')), 0u);
    }
}

TEST(ByteClasses, RandomLinesOfAnyBytesGetExactlyTheBitsOfTheBytesTheyHold) {
    // Bytes sharing a half with a byte of the set ('X' with 'x', '/' with '?', NUL, high
    // bytes) must not count as it; the line also starts at odd places of its storage.
    constexpr std::string_view set = "?\txJVf'=";
    const ByteClasses classes{set};
    const std::string pool = std::string(set) + std::string("XjrF/\"\x19\x8f\xbf\xff \n", 12) + std::string(1, '\0');
    std::mt19937 random(9);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t size = random() % 80;
        const std::size_t offset = random() % 16;
        std::string storage(offset + size, '.');
        for (std::size_t k = 0; k < size; ++k) storage[offset + k] = pool[random() % pool.size()];
        const std::string_view line = std::string_view(storage).substr(offset);
        ASSERT_EQ(classes.of(line), expected_bits(set, line)) << "round " << round;
        ASSERT_EQ(classes.of_without_vectors(line), expected_bits(set, line)) << "round " << round;
    }
}

// A block split at its line feeds: the lines and their classes as a byte-by-byte reading
// finds them, with the vectors and without, classified and not. Blocks of random bytes,
// LFs and the set's bytes thick among them, of every length around the 16- and 32-byte
// steps, with lines of every length from none on, and lines that cross several steps.
TEST(ByteClasses, BlocksSplitAtLineFeedsGiveEachLineExactlyTheBitsItHolds) {
    constexpr std::string_view set = "?\txJVf'=";
    const ByteClasses classes{set};
    const std::string alphabet = std::string(set) + "\n\n\n\nab\r\xC0\x8A" + std::string(1, '\0');
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        std::string block(random() % 140, 'a');
        const std::size_t density = 1 + random() % 40;  // one LF in about this many bytes
        for (char& c : block)
            c = random() % density == 0 ? '\n' : random() % 3 == 0 ? alphabet[random() % alphabet.size()] : 'z';
        const auto first = static_cast<std::uint32_t>(random() % 1000);
        std::vector<LineSpan> expected;
        std::size_t start = 0;
        for (std::size_t at = 0; at < block.size(); ++at) {
            if (block[at] != '\n') continue;
            const std::string_view line = std::string_view(block).substr(start, at - start);
            expected.push_back({first + static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(line.size()),
                                expected_bits(set, line)});
            start = at + 1;
        }
        SCOPED_TRACE(testing::PrintToString(block));
        for (const bool vectors : {true, false}) {
            std::vector<LineSpan> lines{{7, 7, 7}};  // what is there already stays
            EXPECT_EQ(split_at_line_feeds(block, first, lines, &classes, vectors), start);
            ASSERT_EQ(lines.size(), expected.size() + 1);
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(lines[i + 1].start, expected[i].start) << "line " << i;
                EXPECT_EQ(lines[i + 1].size, expected[i].size) << "line " << i;
                EXPECT_EQ(lines[i + 1].holds, expected[i].holds) << "line " << i;
            }
            std::vector<LineSpan> unclassified;
            EXPECT_EQ(split_at_line_feeds(block, first, unclassified, nullptr, vectors), start);
            ASSERT_EQ(unclassified.size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(unclassified[i].start, expected[i].start);
                EXPECT_EQ(unclassified[i].size, expected[i].size);
                EXPECT_EQ(unclassified[i].holds, all_classes);
            }
        }
    }
}

// A block split at CR, LF and CR LF: the lines, their classes, the bytes taken and whether
// they end in a CR, as a byte-by-byte reading finds them, from any place the search may
// start at before the first line break (a line carried over from an earlier read).
TEST(ByteClasses, BlocksSplitAtEveryLineBreakGiveWhatAByteLoopGives) {
    constexpr std::string_view set = "?\txJVf'=";
    const ByteClasses classes{set};
    const std::string alphabet = std::string(set) + "\r\n\r\n\r\nab\xC0\x8D";
    std::mt19937 random(12);
    for (int round = 0; round < 3000; ++round) {
        std::string block(random() % 100, 'a');
        const std::size_t density = 1 + random() % 30;  // one line break in about this many bytes
        for (char& c : block)
            c = random() % density == 0 ? "\r\n"[random() % 2]
                : random() % 3 == 0     ? alphabet[random() % alphabet.size()]
                                        : 'z';
        const auto first = static_cast<std::uint32_t>(random() % 1000);
        std::vector<LineSpan> expected;
        std::size_t start = 0;
        bool ends_in_cr = false;
        for (std::size_t at = 0; at < block.size(); ++at) {
            if (block[at] != '\r' && block[at] != '\n') continue;
            const std::string_view line = std::string_view(block).substr(start, at - start);
            expected.push_back({first + static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(line.size()),
                                expected_bits(set, line)});
            ends_in_cr = block[at] == '\r' && at + 1 == block.size();
            if (block[at] == '\r' && at + 1 < block.size() && block[at + 1] == '\n') ++at;
            start = at + 1;
        }
        const std::size_t first_break = block.find_first_of("\r\n");
        const std::size_t search_from = random() % (std::min(first_break, block.size()) + 1);
        SCOPED_TRACE(testing::PrintToString(block) + " searched from " + std::to_string(search_from));
        for (const ByteClasses* by : {&classes, static_cast<const ByteClasses*>(nullptr)}) {
            for (const bool vectors : {true, false}) {
                std::vector<LineSpan> lines{{7, 7, 7}};  // what is there already stays
                const SplitLines split = split_at_line_breaks(block, first, lines, by, vectors, search_from);
                EXPECT_EQ(split.taken, start);
                EXPECT_EQ(split.ends_in_cr, ends_in_cr);
                ASSERT_EQ(lines.size(), expected.size() + 1);
                for (std::size_t i = 0; i < expected.size(); ++i) {
                    EXPECT_EQ(lines[i + 1].start, expected[i].start) << "line " << i;
                    EXPECT_EQ(lines[i + 1].size, expected[i].size) << "line " << i;
                    EXPECT_EQ(lines[i + 1].holds, by ? expected[i].holds : all_classes) << "line " << i;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zanver
