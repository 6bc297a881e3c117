#include "io/parked_threads.h"

#include <mutex>
#include <system_error>
#include <utility>

namespace zanver {

ParkedThreads::ParkedThreads(std::size_t most) : most_(most) {
    // Room for every thread up front, so keeping a started thread cannot fail.
    threads_.reserve(most_);
}

ParkedThreads::~ParkedThreads() {
    {
        const std::lock_guard<platform::Mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The starter first: once it is done, every thread it started is in threads_.
    if (starter_.joinable()) starter_.join();
    for (std::thread& thread : threads_) thread.join();
}

void ParkedThreads::park() {
    std::unique_lock<platform::Mutex> lock(mutex_);
    --coming_;
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (jobs_.empty()) return;  // stopping, with no job left
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

bool ParkedThreads::start_one() {
    try {
        threads_.emplace_back([this] { park(); });
        return true;
    } catch (const std::system_error&) {
        --started_;
        --coming_;
        return false;
    }
}

void ParkedThreads::start_ahead() {
    const std::lock_guard<platform::Mutex> lock(mutex_);
    if (starter_.joinable() || started_ >= most_) return;
    const std::size_t count = most_ - started_;
    started_ += count;
    coming_ += count;
    try {
        // The starter starts the others one after another, then parks with them.
        starter_ = std::thread([this, count] {
            {
                // Once the threads stop, none is started, and the counts no longer matter.
                const std::lock_guard<platform::Mutex> held(mutex_);
                for (std::size_t i = 1; i < count && !stopping_; ++i) start_one();
            }
            park();
        });
    } catch (const std::system_error&) {
        started_ -= count;
        coming_ -= count;
    }
}

bool ParkedThreads::run(std::function<void()> job) {
    {
        const std::lock_guard<platform::Mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        // An idle thread takes it, or one being started once it is up, or one already busy
        // once it is done; else a thread is started for it.
        if (idle_ + coming_ < jobs_.size() && started_ < most_) {
            ++started_;
            ++coming_;
            start_one();  // refused: a thread there is takes it later, if there is one
        }
        if (started_ == 0) {
            jobs_.pop_back();
            return false;
        }
    }
    wake_.notify_one();
    return true;
}

}  // namespace zanver
