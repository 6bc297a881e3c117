#include "qt/message_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <optional>
#include <utility>

#include "io/quoted_name.h"
#include "qt/engine_path.h"

namespace zanver::qt {

namespace {
// Only tests switch this on; the program itself always shows its boxes.
std::optional<std::vector<MessageBox::Shown>>& recorded() {
    static std::optional<std::vector<MessageBox::Shown>> boxes;
    return boxes;
}

// Every box opens in the middle of the screen its window is on (the primary one without a
// window), also when the window has not been placed yet, as at a batch start.
void centre_on_screen(QMessageBox& box, QWidget* parent) {
    box.adjustSize();
    const QScreen* screen = parent ? parent->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) box.move(screen->availableGeometry().center() - box.rect().center());
}

bool record(MessageBox::Kind kind, const QString& text) {
    if (!recorded()) return false;
    recorded()->push_back({kind, application_title(), text});
    return true;
}
}  // namespace

QString application_title() {
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QString cut = name.section(QLatin1Char('.'), 0, 0);
    if (cut.isEmpty()) return cut;
    return cut.left(1) + cut.mid(1).toLower();
}

void MessageBox::error(QWidget* parent, const QString& message) {
    // The full stop goes on by the rule zanverc prints its messages by; any character past
    // ASCII ends in a byte above '.' in UTF-8, as it sorts after '.' here.
    const QString text = QString::fromStdString(with_full_stop(message.toStdString()));
    if (record(Kind::error, text)) return;
    QMessageBox box(QMessageBox::Critical, application_title(), text, QMessageBox::Ok, parent);
    centre_on_screen(box, parent);
    box.exec();
}

void MessageBox::error(QWidget* parent, const FileError& failure) {
    // File names come back from the engine in its own encoding (UTF-8 on Windows).
    QString message = QString::fromUtf8(failure.message_template());
    message.replace(QStringLiteral("%s"), from_engine_path(quoted_name(failure.file_name())));
    error(parent, message);
}

void MessageBox::plain(QWidget* parent, const QString& text) {
    if (record(Kind::plain, text)) return;
    QMessageBox box(QMessageBox::NoIcon, application_title(), text, QMessageBox::Ok, parent);
    box.setEscapeButton(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    centre_on_screen(box, parent);
    box.exec();
}

void MessageBox::startRecording() { recorded().emplace(); }
void MessageBox::stopRecording() { recorded().reset(); }

std::vector<MessageBox::Shown> MessageBox::takeRecorded() {
    if (!recorded()) return {};
    return std::exchange(*recorded(), {});
}

}  // namespace zanver::qt
