// Backing a buffer's pages on threads leaves every byte as it was, whatever the buffer's
// size and start, with threads or without.
#include "io/page_backing.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace zanver {
namespace {

TEST(PageBacking, EveryByteStaysAsItWas) {
    struct Case {
        std::size_t threads;
        std::size_t offset;  // from a page's start
        std::size_t bytes;
    };
    const Case cases[] = {
        {0, 0, std::size_t{5} << 20}, {1, 7, std::size_t{4} << 20},         {3, 0, (std::size_t{4} << 20) - 1},
        {3, 4095, 9'000'001},         {7, 123, (std::size_t{6} << 20) + 3}, {3, 5, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.bytes << " bytes at " << c.offset);
        std::vector<unsigned char> block(c.bytes + c.offset + 8192);
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>(i * 131 + 7);
        const std::vector<unsigned char> before = block;
        ParkedThreads threads(c.threads);
        back_on_threads(threads, block.data() + c.offset, c.bytes);
        EXPECT_EQ(block, before);
        // The window's advice for its buffers, too.
        held_buffer_advice(threads)(block.data() + c.offset, c.bytes + 4096, c.bytes);
        EXPECT_EQ(block, before);
    }
}

}  // namespace
}  // namespace zanver
