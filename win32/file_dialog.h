#pragma once
// The system's open-file dialog (GetOpenFileNameW); the windows reach it through their
// Dialogs (win32/dialogs.h).
#include <windows.h>
#include <commdlg.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zanver::win32 {

class FileDialog {
public:
    struct Request {
        std::wstring title;
        std::wstring directory;      // the folder it starts in; empty for the dialog's own choice
        std::wstring selected_file;  // the file it proposes; may be empty
        std::vector<std::pair<std::wstring, std::wstring>> filters;  // description and patterns
        DWORD flags = 0;                                             // the OPENFILENAMEW flags it is shown with
    };

    // Shows the dialog: resizable, no read-only box, any typed name accepted (also of a file
    // that does not exist), no extension added; the current folder stays at the folder last
    // shown. Returns the picked file's full path, or nothing when cancelled.
    static std::optional<std::wstring> open_file_name(HWND owner, const Request& request);

    // The flags the picker uses.
    static constexpr DWORD picker_flags = OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_EXPLORER;
};

}  // namespace zanver::win32
