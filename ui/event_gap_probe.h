#pragma once
// Measures how long the event loop goes without turning: a timer notes each time it fires,
// and the longest gap between two firings is the longest the window kept the user waiting.
// Used by the window benchmark (ZANVER_BENCH_EVENT_GAPS=1).
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>

namespace zanver::ui {

class EventGapProbe : public QObject {
    Q_OBJECT
public:
    explicit EventGapProbe(std::chrono::milliseconds period, QObject* parent = nullptr);

    // Starts measuring; the start counts as the first firing.
    void start();
    // The longest gap so far, the time since the last firing included.
    std::chrono::milliseconds longest_gap() const;

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

}  // namespace zanver::ui
