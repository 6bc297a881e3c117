#include "platform/memory.h"

namespace zanver::platform {

void prefer_large_pages(void* data, std::size_t bytes) noexcept {
    (void)data;
    (void)bytes;
}

}  // namespace zanver::platform
