#include "win32/dialogs.h"

#include "win32/shell_link.h"
#include "win32/wide_text.h"

namespace zanver::win32 {

namespace {

class SystemDialogs final : public Dialogs {
public:
    void show_box(HWND owner, MessageBoxes::Kind, const std::wstring& text, UINT style) override {
        MessageBoxes::show(owner, text, style);
    }
    std::optional<std::wstring> open_file(HWND owner, const FileDialog::Request& request) override {
        return FileDialog::open_file_name(owner, request);
    }
    bool open_link(HWND owner, const std::wstring& link, HANDLE* started) override {
        return ShellLink::open(owner, link, started);
    }
    void copy_text(HWND owner, const std::wstring& text) override { ShellLink::copy_text(owner, text); }
};

}  // namespace

void Dialogs::show_text(HWND owner, window::BoxKind kind, std::string_view text) {
    // The plain box is MB_OK alone: no icon; Enter and Esc both press OK, and the text wraps
    // at word ends.
    show_box(owner, kind, wide_from_utf8(text), kind == window::BoxKind::error ? MB_OK | MB_ICONSTOP : MB_OK);
}

Dialogs& system_dialogs() {
    static SystemDialogs dialogs;
    return dialogs;
}

}  // namespace zanver::win32
