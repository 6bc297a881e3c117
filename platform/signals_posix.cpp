/*
 * Holds the stop signals on POSIX systems by swapping their handlers, under one mutex and a count
 * of holders. The first holder saves each old action and installs one that only records the signal
 * number. The last holder restores the saved actions and raises whatever was recorded, so it is
 * acted on then.
 */
#include "platform/signals.h"

#include <signal.h>

#include <cstddef>
#include <iterator>
#include <mutex>

namespace zanver::platform {

namespace {

constexpr int stop_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t stop_signal_count = std::size(stop_signals);

// One set for the whole program, whatever thread holds: a signal goes to any thread.
std::mutex hold_mutex;
int holders = 0;
// Filled by the first holder and read by the last, always under hold_mutex.
struct sigaction actions_before[stop_signal_count];
// The last stop signal caught while held; a later one overwrites an earlier one.
volatile sig_atomic_t noted_signal = 0;

extern "C" void note_stop_signal(int number) { noted_signal = number; }

}  // namespace

StopSignalsHeld::StopSignalsHeld() {
    const std::lock_guard<std::mutex> lock(hold_mutex);
    if (holders++ > 0) return;
    noted_signal = 0;
    struct sigaction noting {};
    noting.sa_handler = note_stop_signal;
    // SA_RESTART keeps interrupted system calls going, and the mask blocks the other stop signals
    // while the handler runs.
    noting.sa_flags = SA_RESTART;
    sigemptyset(&noting.sa_mask);
    for (const int number : stop_signals) sigaddset(&noting.sa_mask, number);
    for (std::size_t i = 0; i < stop_signal_count; ++i) {
        sigaction(stop_signals[i], nullptr, &actions_before[i]);
        // A signal set to SIG_IGN keeps that action, so it is never noted or raised.
        if (actions_before[i].sa_handler != SIG_IGN) sigaction(stop_signals[i], &noting, nullptr);
    }
}

StopSignalsHeld::~StopSignalsHeld() {
    const std::lock_guard<std::mutex> lock(hold_mutex);
    if (--holders > 0) return;
    for (std::size_t i = 0; i < stop_signal_count; ++i) sigaction(stop_signals[i], &actions_before[i], nullptr);
    const int noted = noted_signal;
    noted_signal = 0;
    // Raised after the old actions are back, so the action the signal would have had happens now.
    if (noted != 0) raise(noted);
}

void ignore_file_size_signal() noexcept {
#ifdef SIGXFSZ
    signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace zanver::platform
