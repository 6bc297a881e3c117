/*
 * On each firing, the timer's slot takes the time since the previous firing and keeps the largest
 * such gap. start resets the clock and both values. longest_gap also counts the gap that is still
 * open since the last firing, so a stalled loop shows up before the timer fires again.
 */
#include "ui/event_gap_probe.h"

#include <algorithm>

namespace zanver::ui {

EventGapProbe::EventGapProbe(std::chrono::milliseconds period, QObject* parent) : QObject(parent) {
    timer_.setInterval(period);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        const qint64 now = clock_.elapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    });
}

void EventGapProbe::start() {
    clock_.start();
    last_ = 0;
    longest_ = 0;
    timer_.start();
}

std::chrono::milliseconds EventGapProbe::longest_gap() const {
    // Before start the clock is invalid, so only longest_, which is zero, counts.
    return std::chrono::milliseconds(std::max(longest_, clock_.isValid() ? clock_.elapsed() - last_ : 0));
}

}  // namespace zanver::ui
