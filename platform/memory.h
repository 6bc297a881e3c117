#pragma once
// Hints to the system about memory.
#include <cstddef>

namespace zanver::platform {

// Asks the system to back a large buffer with large memory pages where it can, so that
// filling it takes far fewer page faults. Only a hint; nothing happens where unsupported.
void prefer_large_pages(void* data, std::size_t bytes) noexcept;

// Has the system back the pages of a buffer about to be filled now, all in one call,
// instead of one page fault at a time as each page is first written: on a machine where
// a first write costs 10-15 µs a page, that halves it. Only a hint; nothing happens where
// unsupported or refused, or for a few pages only, and the bytes already there stay as
// they are.
void back_now(void* data, std::size_t bytes) noexcept;

// Both, for a large buffer about to be filled: large pages over its whole room, and the
// part expected to be filled (`filled` bytes from the start) backed now.
void prepare_large_buffer(void* data, std::size_t room, std::size_t filled) noexcept;

// Whether back_now backs a large buffer's pages in one go, large pages and all (Linux): if
// not (Windows, where a program gets no large pages), a buffer's first touches are better
// shared out over threads.
bool backs_in_one_go() noexcept;

// Has the threads started from now on allocate from the heap the program has, where the C
// library would give each a heap of its own (glibc), whose pages each thread then takes
// fresh: for threads that share out one large task and allocate little of their own, the
// stretches of one large source, say. Nothing happens where there is one heap anyway.
void share_one_heap() noexcept;

// Whether the program runs under a limit on its memory (ulimit -v or -d). Each thread
// started then takes a share of it for its stack and its heap, so a program that has one
// keeps to one thread where it can.
bool memory_is_capped() noexcept;

}  // namespace zanver::platform
