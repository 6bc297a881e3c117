/*
 * Holds Ctrl+C and Ctrl+Break on Windows with one console handler, added by the first holder and
 * then kept. While the count is above zero, the handler swallows such an event and records it.
 * When the last holder ends and an event came, the process exits.
 */
#include "platform/signals.h"

#include <windows.h>

#include <atomic>

namespace zanver::platform {

namespace {

std::atomic<int> holders{0};
std::atomic<DWORD> noted_event{0};
std::atomic<bool> handler_added{false};

BOOL WINAPI note_stop_event(DWORD event) {
    if (holders.load() == 0 || (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)) return FALSE;
    // Stored plus one, so CTRL_C_EVENT, which is 0, still reads as noted.
    noted_event.store(event + 1);
    return TRUE;
}

}  // namespace

StopSignalsHeld::StopSignalsHeld() {
    if (!handler_added.exchange(true)) SetConsoleCtrlHandler(note_stop_event, TRUE);
    holders.fetch_add(1);
}

StopSignalsHeld::~StopSignalsHeld() {
    if (holders.fetch_sub(1) != 1) return;
    // Ended as Ctrl+C ends a console program.
    if (noted_event.exchange(0) != 0) ExitProcess(STATUS_CONTROL_C_EXIT);
}

void ignore_file_size_signal() noexcept {}

}  // namespace zanver::platform
