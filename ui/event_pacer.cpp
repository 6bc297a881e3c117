/*
 * Reads a millisecond clock for EventPacer. It uses the tick count on Windows, the coarse
 * monotonic clock on Linux and the steady clock elsewhere; only differences between two readings
 * are used.
 */
#include "ui/event_pacer.h"

#if defined(_WIN32)
#include <windows.h>
#elif defined(__linux__)
#include <time.h>
#endif

namespace zanver::ui {

std::int64_t EventPacer::now_ms() {
#if defined(_WIN32)
    return static_cast<std::int64_t>(GetTickCount64());
#elif defined(__linux__)
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    // For example, 3 s and 250,000,000 ns give 3250 ms.
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
#else
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

}  // namespace zanver::ui
