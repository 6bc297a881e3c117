#include "platform/sync.h"

namespace zanver::platform {

Mutex::Mutex() noexcept = default;

void Mutex::lock() { lock_.lock(); }
void Mutex::unlock() noexcept { lock_.unlock(); }
bool Mutex::try_lock() noexcept { return lock_.try_lock(); }

Condition::Condition() noexcept = default;

void Condition::wait(std::unique_lock<Mutex>& lock) noexcept {
    // The standard condition waits on a lock of the standard mutex inside ours: it takes
    // that lock over for the wait and gives it back still locked.
    std::unique_lock<std::mutex> inner(lock.mutex()->lock_, std::adopt_lock);
    condition_.wait(inner);
    inner.release();
}
void Condition::notify_one() noexcept { condition_.notify_one(); }
void Condition::notify_all() noexcept { condition_.notify_all(); }

}  // namespace zanver::platform
