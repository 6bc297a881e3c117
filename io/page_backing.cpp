/*
 * Makes a buffer's memory pages real ahead of use by writing to one byte in each page. For large
 * buffers this work is spread over the parked threads, so the page faults are taken side by side.
 * The buffer is cut into page-rounded shares, one for each thread plus one for the caller. Every
 * share but the first is handed out, the caller touches the first, and then it waits until a
 * shared counter of unfinished shares falls to zero.
 */
#include "io/page_backing.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/memory.h"
#include "platform/sync.h"

namespace zanver {

namespace {

constexpr std::size_t page = 4096;
// Below this a buffer's pages are cheaper to take on one thread than to share out.
constexpr std::size_t shared_from = std::size_t{4} << 20;

// A write to each page that leaves its byte as it was: one fault a page, for writing.
void touch(unsigned char* begin, unsigned char* end) noexcept {
    // The atomic fetch_or leaves each byte as it is, and cannot overwrite a value another thread
    // writes meanwhile.
    for (unsigned char* at = begin; at < end; at += page)
        std::atomic_ref<unsigned char>(*at).fetch_or(0, std::memory_order_relaxed);
}

}  // namespace

void back_on_threads(ParkedThreads& threads, void* data, std::size_t bytes) {
    auto* const begin = static_cast<unsigned char*>(data);
    if (begin == nullptr || bytes == 0) return;
    // Small buffers, or no threads to share with, go to the platform's own backing.
    if (bytes < shared_from || threads.most() == 0) {
        platform::back_now(data, bytes);
        return;
    }
    const std::size_t shares = threads.most() + 1;
    // A share is rounded up to whole pages: 10 MiB over 3 threads plus the caller gives 2 621 440
    // bytes, which is 640 pages.
    const std::size_t share = (bytes / shares + page - 1) / page * page;
    platform::Mutex mutex;
    platform::Condition done;
    // This counter is raised before each hand-out, so the wait cannot see zero while a share is
    // still untouched.
    std::size_t waiting = 0;
    unsigned char* const end = begin + bytes;
    for (std::size_t i = 1; i < shares; ++i) {
        unsigned char* const from = begin + std::min(bytes, i * share);
        unsigned char* const to = begin + std::min(bytes, (i + 1) * share);
        // Rounding up can leave the last shares empty; the loop stops at the first empty one.
        if (from >= to) break;
        {
            const std::lock_guard<platform::Mutex> lock(mutex);
            ++waiting;
        }
        // The task refers to this frame's mutex, condition and counter. They outlive it because
        // the function returns only once every handed-out share has counted down.
        const bool taken = threads.run([&mutex, &done, &waiting, from, to] {
            touch(from, to);
            const std::lock_guard<platform::Mutex> lock(mutex);
            --waiting;
            done.notify_all();
        });
        // A share no thread takes is touched here, by the caller.
        if (!taken) {
            const std::lock_guard<platform::Mutex> lock(mutex);
            --waiting;
            touch(from, to);
        }
    }
    touch(begin, std::min(end, begin + share));
    std::unique_lock<platform::Mutex> lock(mutex);
    done.wait(lock, [&waiting] { return waiting == 0; });
}

MemoryAdvice held_buffer_advice(ParkedThreads& threads) {
    // Where the platform backs a buffer in one go, its own advice is used as it stands.
    if (platform::backs_in_one_go()) return platform::prepare_large_buffer;
    return [&threads](void* data, std::size_t room, std::size_t filled) {
        platform::prefer_large_pages(data, room);
        // Large pages are asked for over the whole room, but only the filled bytes, capped at the
        // room, are touched.
        back_on_threads(threads, data, std::min(filled, room));
    };
}

}  // namespace zanver
