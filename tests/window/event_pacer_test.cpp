// When a run processes pending events: every line without an interval, otherwise soon after
// the interval has passed and never before it.
#include "window/event_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using zanver::window::EventPacer;

TEST(EventPacer, WithoutAnIntervalEveryLineIsDue) {
    EventPacer pacer(milliseconds(0));
    pacer.restart();
    for (int line = 0; line < 100; ++line) EXPECT_TRUE(pacer.due()) << line;
}

TEST(EventPacer, NeverDueBeforeTheIntervalAndSoonDueAfterIt) {
    EventPacer pacer(hours(1));
    pacer.restart();
    for (int line = 0; line < 1000; ++line) ASSERT_FALSE(pacer.due()) << line;

    pacer.set_interval(milliseconds(20));
    pacer.restart();
    // Well past the interval, also for a coarse clock a few milliseconds behind.
    std::this_thread::sleep_for(milliseconds(40));
    int lines = 0;
    while (!pacer.due() && lines < 1000) ++lines;
    EXPECT_LT(lines, 100);  // a few lines, not a thousand
}

}  // namespace
