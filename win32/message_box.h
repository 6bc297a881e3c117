#pragma once
// The program's two message boxes as the system shows them; the windows reach them through
// their Dialogs (win32/dialogs.h). Both are centred on the screen (the monitor of their
// owner), in batch and interactive use alike.
#include <windows.h>

#include <string>

#include "window/dialogs.h"

namespace zanver::win32 {

class MessageBoxes {
public:
    using Kind = window::BoxKind;

    // Shows `text` as it stands with the MessageBoxW `style` and the application title as
    // caption.
    static void show(HWND owner, const std::wstring& text, UINT style);
};

// The executable's file name without its folder, cut at its first ".", first character
// unchanged and the rest in lower case: the caption of every message box.
std::wstring application_title();

}  // namespace zanver::win32
