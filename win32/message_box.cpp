#include "win32/message_box.h"

#include <optional>
#include <utility>

#include "io/file_error.h"
#include "win32/wide_text.h"

namespace zanver::win32 {

namespace {

// Only tests switch this on; the program itself always shows its boxes.
std::optional<std::vector<MessageBoxes::Shown>>& recorded() {
    static std::optional<std::vector<MessageBoxes::Shown>> boxes;
    return boxes;
}

// The box being opened on this thread, moved to the middle of its monitor's work area as
// soon as it is activated, before it is drawn.
thread_local HHOOK centring_hook = nullptr;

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
        UnhookWindowsHookEx(centring_hook);
        centring_hook = nullptr;
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

void show(MessageBoxes::Kind kind, HWND owner, const std::wstring& text, UINT style) {
    const std::wstring caption = application_title();
    if (recorded()) {
        recorded()->push_back({kind, caption, text, style});
        return;
    }
    centring_hook = SetWindowsHookExW(WH_CBT, centre_box, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, text.c_str(), caption.c_str(), style);
    if (centring_hook) {
        UnhookWindowsHookEx(centring_hook);
        centring_hook = nullptr;
    }
}

}  // namespace

std::wstring application_title() {
    wchar_t path[MAX_PATH * 4] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    std::wstring name(path, length);
    if (const auto slash = name.find_last_of(L"\\/"); slash != std::wstring::npos) name.erase(0, slash + 1);
    if (const auto dot = name.find(L'.'); dot != std::wstring::npos) name.erase(dot);
    if (name.size() > 1) CharLowerBuffW(name.data() + 1, static_cast<DWORD>(name.size() - 1));
    return name;
}

void MessageBoxes::error(HWND owner, std::string_view message) {
    show(Kind::error, owner, wide_from_utf8(with_full_stop(message)), MB_OK | MB_ICONSTOP);
}

void MessageBoxes::plain(HWND owner, std::string_view message) {
    // MB_OK alone: no icon; Enter and Esc both press OK, and the text wraps at word ends.
    show(Kind::plain, owner, wide_from_utf8(message), MB_OK);
}

void MessageBoxes::start_recording() { recorded().emplace(); }
void MessageBoxes::stop_recording() { recorded().reset(); }

std::vector<MessageBoxes::Shown> MessageBoxes::take_recorded() {
    if (!recorded()) return {};
    return std::exchange(*recorded(), {});
}

}  // namespace zanver::win32
