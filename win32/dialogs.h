#pragma once
// What the windows ask of the desktop: the error and the plain message box, the open-file
// dialog, opening a link and the clipboard. A window takes them in its constructor, as the
// behaviour takes its view; the system's own are the default, and a test or the harness
// passes its own.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "win32/file_dialog.h"
#include "win32/message_box.h"

namespace zanver::win32 {

class Dialogs {
public:
    Dialogs() = default;
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;
    virtual ~Dialogs() = default;

    // The error box: stop icon, one OK button; `message` (UTF-8) gets a full stop unless it
    // already ends in a character at or before '.'.
    void error(HWND owner, std::string_view message);
    // The plain box: no icon, word-wrapped text, OK pressed by Enter and Esc.
    void plain(HWND owner, std::string_view message);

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
};

// The system's own: the boxes, the dialog, the shell and the clipboard.
Dialogs& system_dialogs();

}  // namespace zanver::win32
