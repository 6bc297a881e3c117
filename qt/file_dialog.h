#pragma once
// The open-file dialog as the system shows it; the windows reach it through their Dialogs
// (qt/dialogs.h).
#include <QString>
#include <QStringList>
#include <QWidget>

namespace zanver::qt {

class FileDialog {
public:
    struct Request {
        QString title;
        QString directory;      // the folder it starts in; empty for the dialog's own choice
        QString selected_file;  // the file it proposes; may be empty
        QStringList filters;    // "Description (patterns)", the first one selected
    };

    // Shows the dialog: any typed name is accepted, also of a file that does not exist, and
    // no extension is added. Returns the picked file's full path, or empty when cancelled.
    // Leaves the program's current folder at the folder last shown.
    static QString getOpenFileName(QWidget* parent, const Request& request);
};

}  // namespace zanver::qt
