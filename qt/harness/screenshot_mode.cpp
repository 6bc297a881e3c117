#include "qt/harness/screenshot_mode.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "qt/gauge.h"
#include "qt/harness/observed_window.h"

namespace zanver::qt {

namespace {

// A short pause, so that every part of the window has been painted.
constexpr int settle_ms = 300;

void save(QWidget& widget, const QString& file) {
    if (!widget.grab().save(file)) std::fprintf(stderr, "zanver: cannot save %s\n", qPrintable(file));
}

void take_pictures(ObservedWindow& window, const QString& folder) {
    save(window, folder + QStringLiteral("/main-window.png"));

    // Part way through a run: busy text, buttons off, the gauge partly filled.
    const auto* gauge = window.findChild<Gauge*>(QStringLiteral("Gauge1"));
    bool busy_saved = false;
    window.observe_events([&] {
        if (busy_saved || gauge->percentDone() < 40) return;
        busy_saved = true;
        save(window, folder + QStringLiteral("/main-window-busy.png"));
    });
    window.findChild<QPushButton*>(QStringLiteral("ipp_bis_conv"))->click();
    window.observe_events({});

    // The editor is modal: picture it from a timer while it is open, then close it.
    QTimer::singleShot(settle_ms, [folder] {
        if (QWidget* editor = QApplication::activeModalWidget()) {
            save(*editor, folder + QStringLiteral("/editor.png"));
            editor->close();
        }
    });
    window.findChild<QPushButton*>(QStringLiteral("red_spisok_ipp"))->click();
    QCoreApplication::exit(0);
}

}  // namespace

void start_screenshot_mode(ObservedWindow& window, const QString& folder) {
    QDir().mkpath(folder);
    QObject::connect(&window, &MainWindow::formActivated, &window, [&window, folder] {
        QTimer::singleShot(settle_ms, &window, [&window, folder] { take_pictures(window, folder); });
    });
}

}  // namespace zanver::qt
