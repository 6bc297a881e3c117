#pragma once
// Measures how long the event loop goes without turning: a timer notes each time it fires,
// and the longest gap between two firings is the longest the window kept the user waiting.
// Used by the window benchmark.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>

namespace zanver::qt {

class EventGapProbe : public QObject {
    Q_OBJECT
public:
    explicit EventGapProbe(std::chrono::milliseconds period, QObject* parent = nullptr);

    // Starts measuring; the start counts as the first firing.
    void start();
    // A run's line loop begins or ends: gaps in between are also counted for the run.
    void begin_run();
    void end_run();
    // The longest gap so far, the time since the last firing included.
    std::chrono::milliseconds longest_gap() const;
    // The longest gap while a run was busy, from its start to its end.
    std::chrono::milliseconds longest_run_gap() const;

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    bool in_run_ = false;
    qint64 run_start_ = 0;
    qint64 run_longest_ = 0;
};

}  // namespace zanver::qt
