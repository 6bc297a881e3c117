#pragma once
// Threads kept for the life of their owner and used again from run to run: a window's,
// whose large runs go a stretch at a time. A thread is started once, on its first use or
// ahead of it, and then waits for the next job; where starting a thread is dear (several
// milliseconds a thread under wine), a run finds them ready.
#include <cstddef>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

#include "platform/sync.h"

namespace zanver {

class ParkedThreads {
public:
    // At most `most` threads.
    explicit ParkedThreads(std::size_t most);
    // Runs the jobs still waiting, then stops and joins every thread.
    ~ParkedThreads();
    ParkedThreads(const ParkedThreads&) = delete;
    ParkedThreads& operator=(const ParkedThreads&) = delete;

    std::size_t most() const noexcept { return most_; }

    // Starts every thread there may be, ahead of their first job, on a thread of their
    // own so that the caller goes on at once. Nothing happens when they are started or
    // being started; a thread the system refuses is started on a later job, if it can be.
    void start_ahead();

    // Has a thread run `job`: an idle one, or one started for it while there are fewer than
    // `most`, or else the first to be done with its job. False, with the job not taken,
    // when no thread runs and none can be started (the memory for its stack, say).
    bool run(std::function<void()> job);

private:
    void park();
    // Starts one of the threads counted in started_ and coming_, with the mutex held;
    // false, with the counts put back, when the system refuses it.
    bool start_one();

    std::size_t most_;
    platform::Mutex mutex_;
    platform::Condition wake_;  // a job came, or the threads stop
    std::deque<std::function<void()>> jobs_;
    std::size_t idle_ = 0;     // threads waiting for a job
    std::size_t started_ = 0;  // threads running or being started
    std::size_t coming_ = 0;   // threads being started, not yet waiting for a job
    bool stopping_ = false;
    std::vector<std::thread> threads_;
    std::thread starter_;  // starts the threads ahead, then parks as they do
};

}  // namespace zanver
