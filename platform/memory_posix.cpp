#include "platform/memory.h"

#include <sys/mman.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <initializer_list>

namespace zanver::platform {

namespace {

// The whole pages of `size` bytes inside [data, data + bytes), as madvise takes them.
bool whole_pages(void* data, std::size_t bytes, std::uintptr_t size, void*& begin, std::size_t& length) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + size - 1) & ~(size - 1);
    const std::uintptr_t end = (start + bytes) & ~(size - 1);
    if (end <= first) return false;
    begin = static_cast<char*>(data) + (first - start);
    length = end - first;
    return true;
}

}  // namespace

void prefer_large_pages(void* data, std::size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only whole large pages inside the buffer can be given.
    void* begin = nullptr;
    std::size_t length = 0;
    if (whole_pages(data, bytes, std::uintptr_t{1} << 21, begin, length)) madvise(begin, length, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void back_now(void* data, std::size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // Where the buffer has large pages this changes little; where it has none, the kernel
    // fills the page table in one go (older kernels refuse the advice, which is fine).
    void* begin = nullptr;
    std::size_t length = 0;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // A few pages are cheaper to take one by one than the call.
    if (page != 0 && whole_pages(data, bytes, page, begin, length) && length >= 16 * page)
        madvise(begin, length, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

void prepare_large_buffer(void* data, std::size_t room, std::size_t filled) noexcept {
    prefer_large_pages(data, room);
    back_now(data, filled < room ? filled : room);
}

bool backs_in_one_go() noexcept {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    return true;
#else
    return false;
#endif
}

void share_one_heap() noexcept {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

bool memory_is_capped() noexcept {
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return true;
    }
    return false;
}

}  // namespace zanver::platform
