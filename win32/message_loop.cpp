/*
 * Runs the program's message loops and passes each message through a key filter before translation
 * and dispatch. The filter does a dialog's keyboard work for ordinary windows: Tab moves the
 * focus, Enter clicks only a focused push button, and Esc is swallowed. process_pending_messages
 * empties the queue in the middle of a long run, and run_message_loop is the program's main loop.
 */
#include "win32/message_loop.h"

namespace zanver::win32 {

namespace {

// Class names are compared without regard to case; a longer class name is cut to 15 characters and
// cannot match "Button".
bool is_push_button(HWND window) {
    wchar_t name[16] = {};
    if (!GetClassNameW(window, name, 16) || lstrcmpiW(name, L"Button") != 0) return false;
    const auto type = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool is_edit(HWND window) {
    wchar_t name[16] = {};
    return GetClassNameW(window, name, 16) && lstrcmpiW(name, L"Edit") == 0;
}

}  // namespace

bool handle_window_keys(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_CHAR) return false;
    HWND focus = GetFocus();
    if (!focus) return false;
    HWND top = GetAncestor(focus, GA_ROOT);
    // The keys are left alone when the focus is on a top-level window itself, since it has no
    // children to move between.
    if (!top || top == focus) return false;
    switch (message.wParam) {
    case VK_TAB: {
        if (message.message == WM_CHAR) return true;  // no TAB typed into a field
        if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
        const bool backwards = GetKeyState(VK_SHIFT) < 0;
        if (HWND next = GetNextDlgTabItem(top, focus, backwards ? TRUE : FALSE)) {
            SetFocus(next);
            // Selects the whole text, as a dialog does when Tab enters a field.
            if (is_edit(next)) SendMessageW(next, EM_SETSEL, 0, -1);
        }
        return true;
    }
    case VK_RETURN:
        // Bit 30 of lParam is set on auto-repeat, so holding Enter clicks only once.
        if (message.message == WM_KEYDOWN && (message.lParam & (1 << 30)) == 0 && is_push_button(focus) &&
            IsWindowEnabled(focus) && IsWindowVisible(focus))
            SendMessageW(focus, BM_CLICK, 0, 0);
        return true;  // never a beep in a field, never a default button
    case VK_ESCAPE: return true;
    default: return false;
    }
}

void dispatch(const MSG& message) {
    if (handle_window_keys(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

bool process_pending_messages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Posted again so that the outer GetMessageW loop also meets WM_QUIT and ends.
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        dispatch(message);
    }
    return true;
}

int run_message_loop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) dispatch(message);
    return static_cast<int>(message.wParam);
}

}  // namespace zanver::win32
