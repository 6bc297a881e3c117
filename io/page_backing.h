#pragma once
// The pages of a large buffer backed on several threads at once, before it is filled. Where
// the system backs a buffer's pages only one at a time on their first touch (Windows), and
// a first touch is dear (10-15 µs a page on some virtual machines, where filling a window's
// 30 MB source took 80 ms of it), the threads take their shares side by side, about three
// times as fast.
#include <cstddef>

#include "core/text_buffer.h"
#include "io/parked_threads.h"

namespace zanver {

// Touches every page of [data, data + bytes) for writing, its bytes kept as they are: a
// share on each thread of `threads` and one on the caller's, which waits for them all.
void back_on_threads(ParkedThreads& threads, void* data, std::size_t bytes);

// The advice for a buffer a window holds whole: large pages where the system gives them,
// and the part to be filled backed in one go where the system can, or else on the threads.
MemoryAdvice held_buffer_advice(ParkedThreads& threads);

}  // namespace zanver
