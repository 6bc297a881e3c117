#include "qt/dialogs.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include "io/file_error.h"

namespace zanver::qt {

namespace {

class SystemDialogs final : public Dialogs {
public:
    void show_box(QWidget* parent, MessageBox::Kind kind, const QString& text) override {
        MessageBox::show(parent, kind, text);
    }
    QString open_file(QWidget* parent, const FileDialog::Request& request) override {
        return FileDialog::getOpenFileName(parent, request);
    }
    bool open_link(const QString& link) override { return QDesktopServices::openUrl(QUrl(link)); }
    void copy_text(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
};

}  // namespace

void Dialogs::error(QWidget* parent, const std::string& message) {
    // The full stop goes on by the rule zanverc prints its messages by; any character past
    // ASCII ends in a byte above '.' in UTF-8, as it sorts after '.' here.
    show_box(parent, MessageBox::Kind::error, QString::fromStdString(with_full_stop(message)));
}

void Dialogs::plain(QWidget* parent, const std::string& text) {
    show_box(parent, MessageBox::Kind::plain, QString::fromUtf8(text));
}

Dialogs& system_dialogs() {
    static SystemDialogs dialogs;
    return dialogs;
}

}  // namespace zanver::qt
