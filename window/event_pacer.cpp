/*
 * steady_clock never goes back, so the differences due() takes are never negative.
 */
#include "window/event_pacer.h"

namespace zanver::window {

std::int64_t EventPacer::now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace zanver::window
