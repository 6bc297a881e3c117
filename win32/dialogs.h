#pragma once
// The Windows API windows' dialogs (window/dialogs.h): the boxes, the open-file dialog,
// the shell's links and the clipboard in the system's terms.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "win32/file_dialog.h"
#include "win32/message_box.h"
#include "window/dialogs.h"

namespace zanver::win32 {

class Dialogs : public window::Dialogs<HWND> {
public:
    // Shows a box of `kind` with `text` as it stands and the MessageBoxW `style`
    // (MessageBoxes::show).
    virtual void show_box(HWND owner, MessageBoxes::Kind kind, const std::wstring& text, UINT style) = 0;
    // The open-file dialog (FileDialog::open_file_name): the picked file's full path, or
    // nothing when cancelled.
    virtual std::optional<std::wstring> open_file(HWND owner, const FileDialog::Request& request) = 0;
    // Opens a link with the shell (ShellLink::open): false when no program takes it; a
    // program started for it is handed back in `started`, to be closed by the caller.
    virtual bool open_link(HWND owner, const std::wstring& link, HANDLE* started) = 0;
    // Puts the text on the clipboard.
    virtual void copy_text(HWND owner, const std::wstring& text) = 0;

protected:
    void show_text(HWND owner, window::BoxKind kind, std::string_view text) final;
};

// The system's own: the boxes, the dialog, the shell and the clipboard.
Dialogs& system_dialogs();

}  // namespace zanver::win32
