#pragma once
// The open-file dialog behind a wrapper tests can drive: a test names the answer of the
// next call (a path, or empty for cancel) and reads back what the dialog was asked to show.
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

    // Tests: the next call answers `name` at once (empty: cancelled) instead of showing.
    static void setNextFileName(const QString& name);
    static Request lastRequest();
};

}  // namespace zanver::qt
