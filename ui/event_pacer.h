#pragma once
// Says when a run should process pending events again: once a given interval has passed
// since the last time. Asked before every line, so it reads a coarse, cheap clock
// (a few milliseconds of resolution are plenty for an interval of about 20 ms).
#include <chrono>
#include <cstdint>

namespace zanver::ui {

class EventPacer {
public:
    explicit EventPacer(std::chrono::milliseconds interval = std::chrono::milliseconds(20))
        : interval_ms_(interval.count()) {}

    void set_interval(std::chrono::milliseconds interval) { interval_ms_ = interval.count(); }
    // Starts a new interval from now.
    void restart() { last_ms_ = now_ms(); }
    // True once the interval has passed since the last restart.
    bool due() const { return now_ms() - last_ms_ >= interval_ms_; }

    // The coarse clock, in milliseconds.
    static std::int64_t now_ms();

private:
    std::int64_t interval_ms_;
    std::int64_t last_ms_ = 0;
};

}  // namespace zanver::ui
