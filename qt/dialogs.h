#pragma once
// What the windows ask of the desktop: the error and the plain message box, the open-file
// dialog, opening a link and the clipboard. A window takes them in its constructor, as the
// behaviour takes its view; the desktop's own are the default, and a test or the harness
// passes its own.
#include <QString>
#include <QWidget>

#include "qt/file_dialog.h"
#include "qt/message_box.h"

namespace zanver::qt {

class Dialogs {
public:
    Dialogs() = default;
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;
    virtual ~Dialogs() = default;

    // The error box: `message` (UTF-8) gets a full stop unless it already ends in a
    // character at or before '.' (with_full_stop).
    void error(QWidget* parent, const std::string& message);
    // The plain box, with `text` (UTF-8) as it stands.
    void plain(QWidget* parent, const std::string& text);

    // Shows a box of `kind` with `text` as it stands (MessageBox::show).
    virtual void show_box(QWidget* parent, MessageBox::Kind kind, const QString& text) = 0;
    // The open-file dialog (FileDialog::getOpenFileName): the picked file's full path, or
    // empty when cancelled.
    virtual QString open_file(QWidget* parent, const FileDialog::Request& request) = 0;
    // Opens a link (the contact label's "mailto:") with the desktop's program for it: false
    // when there is none.
    virtual bool open_link(const QString& link) = 0;
    // Puts the text on the clipboard.
    virtual void copy_text(const QString& text) = 0;
};

// The desktop's own: the boxes, the dialog, the desktop's link handlers and clipboard.
Dialogs& system_dialogs();

}  // namespace zanver::qt
