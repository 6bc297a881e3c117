/*
 * Backs Mutex and Condition with an SRWLOCK and a CONDITION_VARIABLE, built in place in the
 * pointer-sized byte arrays declared for them, so the header needs no windows.h. Condition::wait
 * sleeps on the SRW lock of the Mutex that the unique_lock holds, in exclusive mode, matching how
 * Mutex::lock takes it.
 */
#include "platform/sync.h"

#include <windows.h>

#include <new>

namespace zanver::platform {

namespace {

// Checked at compile time that each system type fits its byte array.
static_assert(sizeof(SRWLOCK) == sizeof(void*) && alignof(SRWLOCK) <= alignof(void*));
static_assert(sizeof(CONDITION_VARIABLE) == sizeof(void*) && alignof(CONDITION_VARIABLE) <= alignof(void*));

// launder gives a pointer through which the object made in these bytes by placement new may be
// used.
SRWLOCK* srw(unsigned char* place) noexcept { return std::launder(reinterpret_cast<SRWLOCK*>(place)); }
CONDITION_VARIABLE* variable(unsigned char* place) noexcept {
    return std::launder(reinterpret_cast<CONDITION_VARIABLE*>(place));
}

}  // namespace

Mutex::Mutex() noexcept { new (lock_) SRWLOCK SRWLOCK_INIT; }

void Mutex::lock() { AcquireSRWLockExclusive(srw(lock_)); }
void Mutex::unlock() noexcept { ReleaseSRWLockExclusive(srw(lock_)); }
bool Mutex::try_lock() noexcept { return TryAcquireSRWLockExclusive(srw(lock_)) != 0; }

Condition::Condition() noexcept { new (condition_) CONDITION_VARIABLE CONDITION_VARIABLE_INIT; }

void Condition::wait(std::unique_lock<Mutex>& lock) noexcept {
    // Waiting without a time limit fails only for a lock not held, which unique_lock rules out.
    SleepConditionVariableSRW(variable(condition_), srw(lock.mutex()->lock_), INFINITE, 0);
}
void Condition::notify_one() noexcept { WakeConditionVariable(variable(condition_)); }
void Condition::notify_all() noexcept { WakeAllConditionVariable(variable(condition_)); }

}  // namespace zanver::platform
