#pragma once
// What the windows ask of the desktop: the error and the plain message box, the open-file
// dialog, opening a link and the clipboard. A window takes them in its constructor, as the
// behaviour takes its view; the system's own are the default, and a test or the harness
// passes its own. This is what they are for either toolkit: each view's Dialogs
// (qt/dialogs.h, win32/dialogs.h) is this for its own windows (`Owner`), and adds the
// dialog, the link and the clipboard in its own terms.
#include <string_view>

#include "io/file_error.h"

namespace zanver::window {

// The program's two message boxes.
enum class BoxKind { error, plain };

template <class Owner>
class Dialogs {
public:
    Dialogs() = default;
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;
    virtual ~Dialogs() = default;

    // The error box (stop icon, one OK button): `message` (UTF-8) gets a full stop unless
    // it already ends in a character at or before '.' (with_full_stop); any character past
    // ASCII ends in a byte above '.' in UTF-8, as it sorts after '.'.
    void error(Owner owner, std::string_view message) { show_text(owner, BoxKind::error, with_full_stop(message)); }
    // The plain box (no icon, word-wrapped text, OK pressed by Enter and Esc), with `text`
    // (UTF-8) as it stands.
    void plain(Owner owner, std::string_view text) { show_text(owner, BoxKind::plain, text); }

protected:
    // Shows a box of `kind` over `owner` with the UTF-8 `text` as it stands.
    virtual void show_text(Owner owner, BoxKind kind, std::string_view text) = 0;
};

}  // namespace zanver::window
