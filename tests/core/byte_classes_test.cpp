#include "core/byte_classes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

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

}  // namespace
}  // namespace zanver
