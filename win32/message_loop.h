#pragma once
// The program's message loop and the keys its windows handle in it: Tab and Shift+Tab walk
// the keyboard order, Enter presses the focused push button (and nothing else does), Esc
// does nothing. No button is a default or a cancel button.
#include <windows.h>

namespace zanver::win32 {

// Handles the message when it is one of the keys above; true when it is used up.
bool handle_window_keys(const MSG& message);

// One message through the keys above and on to its window.
void dispatch(const MSG& message);

// Processes every pending message, then returns; a WM_QUIT met on the way is posted again,
// so the loop it belongs to still ends. False when the program is ending.
bool process_pending_messages();

// Runs until WM_QUIT; returns its exit status.
int run_message_loop();

}  // namespace zanver::win32
