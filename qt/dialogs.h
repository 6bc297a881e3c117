#pragma once
// The Qt windows' dialogs (window/dialogs.h): the boxes, the open-file dialog, opening a
// link and the clipboard in Qt's terms.
#include <QString>
#include <QWidget>

#include "qt/file_dialog.h"
#include "qt/message_box.h"
#include "window/dialogs.h"

namespace zanver::qt {

class Dialogs : public window::Dialogs<QWidget*> {
public:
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

protected:
    void show_text(QWidget* parent, window::BoxKind kind, std::string_view text) final;
};

// The desktop's own: the boxes, the dialog, the desktop's link handlers and clipboard.
Dialogs& system_dialogs();

}  // namespace zanver::qt
