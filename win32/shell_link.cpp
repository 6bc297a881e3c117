#include "win32/shell_link.h"

#include <shellapi.h>

#include <cstring>

namespace zanver::win32 {

bool ShellLink::open(HWND owner, const std::wstring& link, HANDLE* started) {
    if (started) *started = nullptr;
    // Which mail program opens, and how, is the shell's business; that none does is told.
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_FLAG_NO_UI | (started ? SEE_MASK_NOCLOSEPROCESS : 0);
    execute.hwnd = owner;
    execute.lpVerb = L"open";
    execute.lpFile = link.c_str();
    execute.nShow = SW_HIDE;
    if (!ShellExecuteExW(&execute)) return false;
    if (started) *started = execute.hProcess;
    return true;
}

bool ShellLink::gave_up(HANDLE started) {
    DWORD code = 0;
    return started && GetExitCodeProcess(started, &code) && code != STILL_ACTIVE && code != 0;
}

void ShellLink::copy_text(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) return;
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* place = GlobalLock(memory)) {
            std::memcpy(place, text.c_str(), bytes);
            GlobalUnlock(memory);
            // The clipboard owns the memory once it has taken it.
            if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

}  // namespace zanver::win32
