/*
 * Shows a system message box captioned with the executable's name and centres it on its monitor's
 * work area. show installs a thread-local CBT hook just before MessageBoxW; the hook moves the box
 * when it is activated and then removes itself, so it moves only that one box. show removes the
 * hook afterwards if it never fired.
 */
#include "win32/message_box.h"

#include <iterator>

namespace zanver::win32 {

namespace {

// The box being opened on this thread, moved to the middle of its monitor's work area as
// soon as it is activated, before it is drawn.
thread_local HHOOK centring_hook = nullptr;

// At HCBT_ACTIVATE the box already has its final size, so only its position changes; with a work
// area 1920 wide and a box 400 wide, left = (1920 - 400) / 2 = 760.
LRESULT CALLBACK centre_box(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(wparam);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &monitor);
        RECT frame{};
        GetWindowRect(box, &frame);
        const RECT& work = monitor.rcWork;
        const int width = frame.right - frame.left;
        const int height = frame.bottom - frame.top;
        SetWindowPos(box, nullptr, work.left + (work.right - work.left - width) / 2,
                     work.top + (work.bottom - work.top - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Unhooked at once, so a window activated later on this thread, such as the owner when the
        // box closes, is not moved too.
        UnhookWindowsHookEx(centring_hook);
        centring_hook = nullptr;
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

std::wstring application_title() {
    wchar_t path[MAX_PATH * 4] = {};
    // The name is built from the returned length, so a failed call, which copies nothing, gives an
    // empty title.
    const DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    std::wstring name(path, length);
    if (const auto slash = name.find_last_of(L"\\/"); slash != std::wstring::npos) name.erase(0, slash + 1);
    // Cut at the first dot and then lowered after the first character, "ZANVER.EXE" becomes
    // "ZANVER" and then "Zanver".
    if (const auto dot = name.find(L'.'); dot != std::wstring::npos) name.erase(dot);
    if (name.size() > 1) CharLowerBuffW(name.data() + 1, static_cast<DWORD>(name.size() - 1));
    return name;
}

void MessageBoxes::show(HWND owner, const std::wstring& text, UINT style) {
    const std::wstring caption = application_title();
    centring_hook = SetWindowsHookExW(WH_CBT, centre_box, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, text.c_str(), caption.c_str(), style);
    // The hook is still set if the box was never activated, and it is removed here so it cannot
    // catch a later window.
    if (centring_hook) {
        UnhookWindowsHookEx(centring_hook);
        centring_hook = nullptr;
    }
}

}  // namespace zanver::win32
