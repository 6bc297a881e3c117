/*
 * On each firing of a precise timer, records the time since the previous firing and keeps the
 * overall maximum. While a run is open, it also keeps a maximum measured from no earlier than the
 * run's start. end_run closes a run's last gap at the moment the run ends.
 */
#include "qt/harness/event_gap_probe.h"

#include <algorithm>

namespace zanver::qt {

EventGapProbe::EventGapProbe(std::chrono::milliseconds period, QObject* parent) : QObject(parent) {
    timer_.setInterval(period);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        const qint64 now = clock_.elapsed();
        longest_ = std::max(longest_, now - last_);
        if (in_run_) run_longest_ = std::max(run_longest_, now - std::max(last_, run_start_));
        last_ = now;
    });
}

void EventGapProbe::start() {
    clock_.start();
    last_ = 0;
    longest_ = 0;
    run_longest_ = 0;
    timer_.start();
}

void EventGapProbe::begin_run() {
    in_run_ = true;
    run_start_ = clock_.elapsed();
}

void EventGapProbe::end_run() {
    if (!in_run_) return;
    run_longest_ = std::max(run_longest_, clock_.elapsed() - std::max(last_, run_start_));
    in_run_ = false;
}

std::chrono::milliseconds EventGapProbe::longest_gap() const {
    // A clock that has not been started adds no pending gap, so the result is then the stored
    // maximum, which is 0 at first.
    return std::chrono::milliseconds(std::max(longest_, clock_.isValid() ? clock_.elapsed() - last_ : 0));
}

std::chrono::milliseconds EventGapProbe::longest_run_gap() const { return std::chrono::milliseconds(run_longest_); }

}  // namespace zanver::qt
