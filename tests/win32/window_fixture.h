#pragma once
// A main window on a temporary program folder, with message boxes, the file dialog and the
// shell recorded instead of shown, the current folder in a temporary working folder, and
// helpers that drive the real controls with window messages.
#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/win32/recording_dialogs.h"
#include "win32/control_ids.h"
#include "win32/form.h"
#include "win32/harness/observed_window.h"
#include "win32/main_window.h"
#include "win32/message_loop.h"
#include "win32/wide_text.h"

namespace zanver::win32::testing {

namespace fs = std::filesystem;

// An ipp source whose code section holds "foo", which the test lists turn into "bar".
inline const std::string ipp_source =
    "program x\r\nVar\r\n  a: integer;\r\nfunction foo;\r\nbegin\r\n  foo := 1;\r\nend;\r\nbegin\r\nend.\r\n";

// The quit status of the last WM_QUIT the thread's queue held, taken out by drain_messages.
inline std::optional<int>& last_quit() {
    static std::optional<int> status;
    return status;
}

// Every message the thread has, the quit that a closed window posts included (kept in
// last_quit), so the next window starts from an empty queue.
inline void drain_messages() {
    MSG message{};
    for (int round = 0; round < 3; ++round) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                last_quit() = static_cast<int>(message.wParam);
            else
                dispatch(message);
        }
        Sleep(1);
    }
}

// The status of a WM_QUIT posted since the last call, if one was.
inline std::optional<int> take_quit() {
    drain_messages();
    return std::exchange(last_quit(), std::nullopt);
}

inline std::string text_of(HWND control) { return utf8_from_wide(window_text(control)); }

// A click as the mouse makes it, on a button or a notifying label.
inline void click(HWND control) {
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// Gives the control the focus and types `text` into it, character by character.
inline void type(HWND control, const std::wstring& text) {
    SetFocus(control);
    SendMessageW(control, EM_SETSEL, 0, -1);
    for (wchar_t character : text) SendMessageW(control, WM_CHAR, character, 1);
    drain_messages();
}

// Replaces a field's text as typing over it would.
inline void retype(HWND control, const std::string& utf8) {
    SetFocus(control);
    SendMessageW(control, EM_SETSEL, 0, -1);
    SendMessageW(control, WM_CLEAR, 0, 0);
    for (wchar_t character : wide_from_utf8(utf8)) SendMessageW(control, WM_CHAR, character, 1);
    drain_messages();
}

// A key pressed on the focused control, through the program's message loop.
inline void press(WPARAM key, bool shift = false) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG message{};
    message.hwnd = GetFocus();
    message.message = WM_KEYDOWN;
    message.wParam = key;
    message.lParam = 1;
    dispatch(message);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    drain_messages();
}

class WinTest : public ::testing::Test {
protected:
    void SetUp() override {
        take_quit();
        GetCurrentDirectoryW(MAX_PATH, old_current_);
        SetCurrentDirectoryW(work.path().wstring().c_str());
        test::write_bytes(program.path() / "ippmain.txt", "foo\t\t\t\t\tbar\r\n");
        test::write_bytes(program.path() / "rubymain.txt", "foo\t\t\t\t\tbaz\r\n");
    }
    void TearDown() override {
        window.reset();
        drain_messages();
        SetCurrentDirectoryW(old_current_);
    }

    // The window on the test's program folder with `arguments` as its command line, shown
    // as the system would show it with `show_command`; FormActivate has run.
    MainWindow& open(std::vector<std::string> arguments = {}, int show_command = SW_SHOWNORMAL) {
        window = std::make_unique<ObservedWindow>(dialogs);
        window->behaviour().set_program_folder(folder());
        window->behaviour().set_command_line(std::move(arguments));
        window->show(show_command);
        drain_messages();
        return *window;
    }

    std::string folder() const { return test::utf8_text(program.path()) + "\\"; }
    HWND item(int id) const { return window->control(id); }
    std::string settings() const {
        std::error_code error;
        if (!fs::exists(program.path() / "zanver.ini", error)) return "<missing>";
        return test::read_bytes(program.path() / "zanver.ini");
    }
    std::vector<RecordingDialogs::Shown> boxes() { return dialogs.take_shown(); }

    test::TempFolder program;  // zanver.ini and the lists
    test::TempFolder work;     // the current folder
    RecordingDialogs dialogs;  // the window's boxes, file dialog and links
    std::unique_ptr<ObservedWindow> window;
    wchar_t old_current_[MAX_PATH] = {};
};

}  // namespace zanver::win32::testing
