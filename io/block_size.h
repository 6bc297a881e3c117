#pragma once
// How many bytes the streams read and write at a time: large enough that a call costs
// little per byte, small enough that a block stays in the cache.
#include <cstddef>

namespace zanver {

inline constexpr std::size_t stream_block_size = std::size_t{1} << 18;  // 256 KB

}  // namespace zanver
