#pragma once
// The system shell's "open" action on a link (the contact label's "mailto:"), and the
// clipboard; the windows reach them through their Dialogs (win32/dialogs.h).
#include <windows.h>

#include <string>

namespace zanver::win32 {

class ShellLink {
public:
    // ShellExecuteExW with the verb "open", no parameters, no working folder, SW_HIDE: false
    // when the shell has no program for the link. A program it starts is handed back in
    // `started` (to be closed by the caller), so the caller can tell whether it gave up.
    static bool open(HWND owner, const std::wstring& link, HANDLE* started = nullptr);
    // Whether a program started for a link gave up on it: it has ended, and not with 0
    // (wine's browser ends so when no mail program is there). Still running is no failure.
    static bool gave_up(HANDLE started);
    // Puts the text on the clipboard, as Unicode text.
    static void copy_text(HWND owner, const std::wstring& text);
};

}  // namespace zanver::win32
