// Threads kept from job to job: every job runs once, on no more threads than allowed and
// never on the caller's, whether the threads were started ahead or as jobs came; jobs
// beyond the threads wait for one to be done, and go before the threads are stopped.
#include "io/parked_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <set>
#include <thread>

namespace zanver {
namespace {

TEST(ParkedThreads, EveryJobRunsOnceOnAtMostTheThreadsThereMayBe) {
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "started ahead" : "started as jobs come");
        std::atomic<int> runs{0};
        std::mutex seen_mutex;
        std::set<std::thread::id> seen;
        {
            ParkedThreads threads(3);
            if (ahead) threads.start_ahead();
            // Two rounds, as two runs of one window take the same threads.
            for (int round = 0; round < 2; ++round) {
                for (int job = 0; job < 50; ++job) {
                    ASSERT_TRUE(threads.run([&] {
                        const std::lock_guard<std::mutex> lock(seen_mutex);
                        seen.insert(std::this_thread::get_id());
                        ++runs;
                    }));
                }
            }
        }
        EXPECT_EQ(runs, 100);
        EXPECT_GE(seen.size(), 1U);
        EXPECT_LE(seen.size(), 3U);
        EXPECT_EQ(seen.count(std::this_thread::get_id()), 0U);
    }
}

TEST(ParkedThreads, AJobBeyondTheThreadsWaitsForOneToBeDone) {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> started{0};
    std::atomic<bool> last_ran{false};
    {
        ParkedThreads threads(2);
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(threads.run([&] {
                ++started;
                released.wait();
            }));
        }
        ASSERT_TRUE(threads.run([&] { last_ran = true; }));
        while (started < 2) std::this_thread::yield();
        // Both threads are held: the third job has no thread yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(last_ran);
        release.set_value();
    }
    EXPECT_TRUE(last_ran);
}

TEST(ParkedThreads, NoThreadsTakeNoJob) {
    ParkedThreads none(0);
    none.start_ahead();
    bool ran = false;
    EXPECT_FALSE(none.run([&] { ran = true; }));
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace zanver
