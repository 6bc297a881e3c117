/*
 * Shows an open-file picker and returns the chosen file's absolute path, or an empty string on
 * cancel. Each call stores its request for lastRequest. An answer set with setNextFileName is used
 * once in place of the dialog. In both cases the process's current folder is then set to the
 * folder last shown.
 */
#include "ui/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <optional>

namespace zanver::ui {

namespace {
// Holds at most one answer, which getOpenFileName uses up.
std::optional<QString>& next_answer() {
    static std::optional<QString> answer;
    return answer;
}

FileDialog::Request& last_request() {
    static FileDialog::Request request;
    return request;
}

// Room for the names and the size, type and date columns in full; never more than most of
// the screen.
QSize initial_size(const QWidget* parent) {
    QSize size(800, 500);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // For example, an available area of 800 x 600 bounds the size to 720 x 500, while a 1920 x
    // 1080 area leaves 800 x 500 as it is.
    if (screen) size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    return size;
}

// A prepared answer: the folder last shown is the answer's, or the start folder on cancel.
QString answer_prepared(const FileDialog::Request& request, const QString& answer) {
    // An empty answer stands for a cancel. The current folder then becomes the request's start
    // folder, and it is left unchanged if that folder is empty as well.
    const QString shown = answer.isEmpty() ? request.directory : QFileInfo(answer).absolutePath();
    if (!shown.isEmpty()) QDir::setCurrent(shown);
    return answer.isEmpty() ? QString() : QFileInfo(answer).absoluteFilePath();
}
}  // namespace

QString FileDialog::getOpenFileName(QWidget* parent, const Request& request) {
    last_request() = request;
    if (next_answer()) {
        const QString answer = *next_answer();
        next_answer().reset();
        return answer_prepared(request, answer);
    }
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile also accepts a typed name of a file that does not exist.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    if (!request.directory.isEmpty()) dialog.setDirectory(request.directory);
    if (!request.selected_file.isEmpty()) dialog.selectFile(request.selected_file);
    dialog.resize(initial_size(parent));
    const bool picked = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // This runs on cancel too, so the current folder is always the one the user last looked at.
    QDir::setCurrent(dialog.directory().absolutePath());
    return picked ? QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath() : QString();
}

void FileDialog::setNextFileName(const QString& name) { next_answer() = name; }

FileDialog::Request FileDialog::lastRequest() { return last_request(); }

}  // namespace zanver::ui
