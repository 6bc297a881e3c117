#pragma once
// The system shell's "open" action on a link (the contact label's "mailto:"), behind a
// wrapper tests can drive: in recording mode the link is remembered, not opened.
#include <windows.h>

#include <string>
#include <vector>

namespace zanver::win {

class ShellLink {
public:
    // ShellExecuteW with the verb "open", no parameters, no working folder, SW_HIDE.
    static void open(HWND owner, const std::wstring& link);

    static void start_recording();
    static void stop_recording();
    static std::vector<std::wstring> take_recorded();
};

}  // namespace zanver::win
