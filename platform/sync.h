#pragma once
// A lock and a condition to wait on, for the threads of one run. On Windows they are the
// system's slim lock and condition variable, which wait in the process itself: the C
// runtime's own (winpthreads) go through kernel objects, and under wine through its
// server, at several times the cost a hand-off.
#include <cstddef>
#include <mutex>

#if !defined(_WIN32)
#include <condition_variable>
#endif

namespace zanver::platform {

// Lockable, for std::lock_guard and std::unique_lock.
class Mutex {
public:
    Mutex() noexcept;
    ~Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock();
    void unlock() noexcept;
    bool try_lock() noexcept;

private:
    friend class Condition;
#if defined(_WIN32)
    alignas(void*) unsigned char lock_[sizeof(void*)]{};  // an SRWLOCK
#else
    std::mutex lock_;
#endif
};

class Condition {
public:
    Condition() noexcept;
    ~Condition() = default;
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;

    // Unlocks `lock` (which must hold its mutex), waits to be told, and locks it again; it
    // may also wake untold, as any condition may.
    void wait(std::unique_lock<Mutex>& lock) noexcept;
    template <class Predicate>
    void wait(std::unique_lock<Mutex>& lock, Predicate done) {
        while (!done()) wait(lock);
    }
    void notify_one() noexcept;
    void notify_all() noexcept;

private:
#if defined(_WIN32)
    alignas(void*) unsigned char condition_[sizeof(void*)]{};  // a CONDITION_VARIABLE
#else
    std::condition_variable condition_;
#endif
};

}  // namespace zanver::platform
