#pragma once
// Says when a run should process pending events again: once a given interval has passed
// since the last time. Asked before every line, so it looks at the clock only every few
// calls (a few milliseconds of resolution are plenty for an interval of about 20 ms).
#include <chrono>
#include <cstdint>

namespace zanver::window {

class EventPacer {
public:
    explicit EventPacer(std::chrono::milliseconds interval = std::chrono::milliseconds(20))
        : interval_ms_(interval.count()) {}

    void set_interval(std::chrono::milliseconds interval) { interval_ms_ = interval.count(); }
    // Starts a new interval from now.
    void restart() {
        last_ms_ = now_ms();
        calls_ = 0;
    }
    // True once the interval has passed since the last restart. Asked for every line of a
    // run, it reads the clock only every `calls_per_look` times (a few microseconds of
    // converting), except with no interval, when every call is due.
    bool due() {
        if (interval_ms_ <= 0) return true;
        if (++calls_ < calls_per_look) return false;
        calls_ = 0;
        return now_ms() - last_ms_ >= interval_ms_;
    }

    // The monotonic clock, in milliseconds.
    static std::int64_t now_ms();

private:
    static constexpr int calls_per_look = 16;
    std::int64_t interval_ms_;
    std::int64_t last_ms_ = 0;
    int calls_ = 0;
};

}  // namespace zanver::window
