#pragma once
// Hints to the system about memory.
#include <cstddef>

namespace zanver::platform {

// Asks the system to back a large buffer with large memory pages where it can, so that
// filling it takes far fewer page faults. Only a hint; nothing happens where unsupported.
void prefer_large_pages(void* data, std::size_t bytes) noexcept;

}  // namespace zanver::platform
