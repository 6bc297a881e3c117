#pragma once
// The program's two message boxes, behind a wrapper tests can drive: in recording mode a
// box is not shown but remembered, so a test can check what the user would have seen.
// Both are centred on the screen (the monitor of their owner), in batch and interactive use alike.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace zanver::win32 {

class MessageBoxes {
public:
    enum class Kind { error, plain };
    struct Shown {
        Kind kind;
        std::wstring caption;
        std::wstring text;
        UINT style;  // the MessageBoxW style it is shown with
    };

    // The standard error box: stop icon, the application title as caption, one OK button.
    // `message` (UTF-8) gets a full stop unless it already ends in a character at or before '.'.
    static void error(HWND owner, std::string_view message);
    // The plain box: no icon, word-wrapped text, OK pressed by Enter and Esc.
    static void plain(HWND owner, std::string_view message);

    // Tests: record boxes instead of showing them (until stop_recording).
    static void start_recording();
    static void stop_recording();
    static std::vector<Shown> take_recorded();
};

// The executable's file name without its folder, cut at its first ".", first character
// unchanged and the rest in lower case: the caption of every message box.
std::wstring application_title();

}  // namespace zanver::win32
