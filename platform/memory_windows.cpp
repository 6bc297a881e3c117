#include "platform/memory.h"

#include <windows.h>

#include <cstdint>
#include <mutex>

namespace zanver::platform {

void prefer_large_pages(void* data, std::size_t bytes) noexcept {
    // Large pages on Windows are given only when memory is allocated, and only to a user
    // holding the right to lock pages; a buffer already there cannot be moved onto them.
    (void)data;
    (void)bytes;
}

void back_now(void* data, std::size_t bytes) noexcept {
    if (data == nullptr || bytes == 0) return;
    // Locking a range makes the system back every page of it at once; unlocked right away,
    // the pages stay as any written page does, and may be paged out as ever. A process may
    // lock only what its working set's minimum holds, so the minimum grows for the call and
    // is put back after it.
    constexpr std::uintptr_t page = 4096;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + bytes) & ~(page - 1);
    // A few pages are cheaper to take one by one than the calls below.
    if (end <= begin || end - begin < 16 * page) return;
    const SIZE_T length = end - begin;
    // The working set's limits belong to the whole process: one thread at a time.
    static std::mutex limits;
    const std::lock_guard<std::mutex> hold(limits);
    HANDLE self = GetCurrentProcess();
    SIZE_T minimum = 0;
    SIZE_T maximum = 0;
    if (!GetProcessWorkingSetSize(self, &minimum, &maximum)) return;
    const bool grown = SetProcessWorkingSetSize(self, minimum + length, maximum + length) != 0;
    void* const range = reinterpret_cast<void*>(begin);
    if (VirtualLock(range, length)) VirtualUnlock(range, length);
    if (grown) SetProcessWorkingSetSize(self, minimum, maximum);
}

void prepare_large_buffer(void* data, std::size_t room, std::size_t filled) noexcept {
    prefer_large_pages(data, room);
    back_now(data, filled < room ? filled : room);
}

// Locking a range backs its pages, but each is still dear on its first touch.
bool backs_in_one_go() noexcept { return false; }

// The C runtime's heap is the process's one, for every thread.
void share_one_heap() noexcept {}

// A process of its own has no limit on its memory but the system's.
bool memory_is_capped() noexcept { return false; }

}  // namespace zanver::platform
