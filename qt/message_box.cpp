#include "qt/message_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>

namespace zanver::qt {

namespace {

// Every box opens in the middle of the screen its window is on (the primary one without a
// window), also when the window has not been placed yet, as at a batch start.
void centre_on_screen(QMessageBox& box, QWidget* parent) {
    box.adjustSize();
    const QScreen* screen = parent ? parent->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) box.move(screen->availableGeometry().center() - box.rect().center());
}

}  // namespace

QString application_title() {
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QString cut = name.section(QLatin1Char('.'), 0, 0);
    if (cut.isEmpty()) return cut;
    return cut.left(1) + cut.mid(1).toLower();
}

void MessageBox::show(QWidget* parent, Kind kind, const QString& text) {
    QMessageBox box(kind == Kind::error ? QMessageBox::Critical : QMessageBox::NoIcon, application_title(), text,
                    QMessageBox::Ok, parent);
    if (kind == Kind::plain) {
        box.setEscapeButton(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    centre_on_screen(box, parent);
    box.exec();
}

}  // namespace zanver::qt
