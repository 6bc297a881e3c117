#pragma once
// Dialogs for the window tests: a message box is remembered, not shown, so a test can check
// what the user would have seen; the open-file dialog answers what the test prepared and
// remembers what it was asked to show. Links and the clipboard go to the desktop's own
// (the tests catch them with a URL handler and read the clipboard).
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "qt/dialogs.h"

namespace zanver::qt::testing {

class RecordingDialogs final : public Dialogs {
public:
    struct Shown {
        MessageBox::Kind kind;
        QString caption;
        QString text;
    };

    void show_box(QWidget*, MessageBox::Kind kind, const QString& text) override {
        shown_.push_back({kind, application_title(), text});
    }
    // A prepared answer, as the dialog leaves it: the folder last shown is the answer's, or
    // the start folder on cancel. Without one the dialog is cancelled.
    QString open_file(QWidget*, const FileDialog::Request& request) override {
        last_request_ = request;
        const QString answer = std::exchange(next_answer_, std::nullopt).value_or(QString());
        const QString shown = answer.isEmpty() ? request.directory : QFileInfo(answer).absolutePath();
        if (!shown.isEmpty()) QDir::setCurrent(shown);
        return answer.isEmpty() ? QString() : QFileInfo(answer).absoluteFilePath();
    }
    bool open_link(const QString& link) override { return system_dialogs().open_link(link); }
    void copy_text(const QString& text) override { system_dialogs().copy_text(text); }

    // The boxes shown since the last call.
    std::vector<Shown> take_shown() { return std::exchange(shown_, {}); }
    // The next open-file dialog answers `name` at once (empty: cancelled).
    void set_next_answer(const QString& name) { next_answer_ = name; }
    const FileDialog::Request& last_request() const { return last_request_; }

private:
    std::vector<Shown> shown_;
    std::optional<QString> next_answer_;
    FileDialog::Request last_request_;
};

}  // namespace zanver::qt::testing
