/*
 * Backs the Qt dialogs interface with the desktop itself: message boxes, Qt's file dialog, the
 * desktop's URL handler and the application clipboard. All of these are reached through one shared
 * instance.
 */
#include "qt/dialogs.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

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

// Passes the view's explicit length, so the UTF-8 text need not end in a null, and hands the
// QString to show_box.
void Dialogs::show_text(QWidget* parent, window::BoxKind kind, std::string_view text) {
    show_box(parent, kind, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

Dialogs& system_dialogs() {
    // One function-local static is built on the first call and shared by every caller.
    static SystemDialogs dialogs;
    return dialogs;
}

}  // namespace zanver::qt
