#pragma once
// The threads that convert a run's stretches as they are handed out, each with tools of
// its own, and the stretches given back to be used again: what zanverc's stretched run
// (io/stretched_run.cpp) and the window's (io/held_stretched_run.cpp) share.
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "core/replacement_list.h"
#include "io/parked_threads.h"
#include "platform/sync.h"

namespace zanver {

// Converts a stretch by `convert`, keeping what it raises as the stretch's failure (none
// when it returns): the stretch's thread raises nothing, and the run meets the failure
// where the stretch comes in the source's order.
template <class Stretch, class Convert>
void convert_keeping_failure(Stretch& stretch, Convert&& convert) noexcept {
    stretch.failure = nullptr;
    try {
        convert();
    } catch (...) {
        stretch.failure = std::current_exception();
    }
}

// `Stretch` has `bool converted` and `std::exception_ptr failure`; `Tools` is made from the
// list on each thread; `Convert` is called as convert(stretch, tools) on a thread of its
// own, and what it raises becomes the stretch's failure.
template <class Stretch, class Tools, class Convert>
class StretchThreads {
public:
    // At most `most` threads of their own, started one for each stretch handed out.
    StretchThreads(std::size_t most, const ReplacementList& list, Convert convert)
        : own_(std::in_place, most), threads_(*own_), list_(list), convert_(std::move(convert)) {}
    // The threads of `threads`, taken one for each stretch handed out, up to all of them.
    StretchThreads(ParkedThreads& threads, const ReplacementList& list, Convert convert)
        : threads_(threads), list_(list), convert_(std::move(convert)) {}

    // Waits for every thread to be done with the run's stretches.
    ~StretchThreads() {
        std::unique_lock<platform::Mutex> lock(mutex_);
        stopping_ = true;
        work_.notify_all();
        done_.notify_all();
        done_.wait(lock, [this] { return ended_ == taken_; });
    }

    StretchThreads(const StretchThreads&) = delete;
    StretchThreads& operator=(const StretchThreads&) = delete;

    // A stretch given back, or none.
    Stretch* reused() {
        const std::lock_guard<platform::Mutex> lock(mutex_);
        if (given_back_.empty()) return nullptr;
        Stretch* stretch = given_back_.back();
        given_back_.pop_back();
        return stretch;
    }
    void give_back(Stretch& stretch) {
        const std::lock_guard<platform::Mutex> lock(mutex_);
        given_back_.push_back(&stretch);
    }

    // Has a thread convert the stretch; false, with nothing handed out, when there is no
    // thread to be had (the memory for its stack, say) and none runs yet.
    bool hand_out(Stretch& stretch) {
        if (taken_ < threads_.most()) {
            if (threads_.run([this] { work(); })) {
                const std::lock_guard<platform::Mutex> lock(mutex_);
                ++taken_;
            } else if (taken_ == 0) {
                return false;
            }
        }
        {
            const std::lock_guard<platform::Mutex> lock(mutex_);
            stretch.converted = false;
            queue_.push_back(&stretch);
        }
        work_.notify_one();
        return true;
    }

    void wait_converted(const Stretch& stretch) {
        std::unique_lock<platform::Mutex> lock(mutex_);
        done_.wait(lock, [&stretch] { return stretch.converted; });
    }

    // What guards the stretches' state and tells of a stretch converted, for a run that
    // waits on its own state beside theirs; the destructor wakes those waits too.
    platform::Mutex& mutex() noexcept { return mutex_; }
    platform::Condition& done() noexcept { return done_; }
    std::size_t most() const noexcept { return threads_.most(); }

private:
    void work() {
        Tools tools(list_);
        std::unique_lock<platform::Mutex> lock(mutex_);
        for (;;) {
            work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                // The last this thread does with the run; the destructor waits for it.
                ++ended_;
                done_.notify_all();
                return;
            }
            Stretch& stretch = *queue_.front();
            queue_.pop_front();
            lock.unlock();
            convert_keeping_failure(stretch, [&] { convert_(stretch, tools); });
            lock.lock();
            stretch.converted = true;
            done_.notify_all();
        }
    }

    std::optional<ParkedThreads> own_;
    ParkedThreads& threads_;
    const ReplacementList& list_;
    Convert convert_;
    platform::Mutex mutex_;
    platform::Condition work_;
    platform::Condition done_;
    std::deque<Stretch*> queue_;
    std::vector<Stretch*> given_back_;
    bool stopping_ = false;
    std::size_t taken_ = 0;  // threads given the run's work: written by the run's thread, under the mutex
    std::size_t ended_ = 0;  // of them, those done with it
};

}  // namespace zanver
