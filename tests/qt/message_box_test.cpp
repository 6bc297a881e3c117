#include "qt/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "io/file_error.h"
#include "qt/dialogs.h"
#include "recording_dialogs.h"

using zanver::qt::MessageBox;
using zanver::qt::system_dialogs;
using zanver::qt::testing::RecordingDialogs;

TEST(MessageBox, ErrorTextGetsFullStopUnlessItEndsAtOrBeforeDot) {
    RecordingDialogs boxes;
    boxes.error(nullptr, "Cannot open file a.ipp");
    boxes.error(nullptr, "Cannot open file dir/");  // '/' sorts after '.'
    boxes.error(nullptr, "Cannot open file (x)");   // ')' sorts before '.'
    boxes.error(nullptr, zanver::error_message(zanver::FileFailure::cannot_create, "out.ssl"));
    boxes.error(nullptr, "Cannot open file дверь");  // past ASCII sorts after '.'
    const auto shown = boxes.take_shown();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Cannot open file a.ipp."));
    EXPECT_EQ(shown[1].text, QStringLiteral("Cannot open file dir/."));
    EXPECT_EQ(shown[2].text, QStringLiteral("Cannot open file (x)"));
    EXPECT_EQ(shown[3].text, QStringLiteral("Cannot create file out.ssl."));
    EXPECT_EQ(shown[4].text, QStringLiteral("Cannot open file дверь."));
    EXPECT_EQ(shown[0].kind, MessageBox::Kind::error);
    EXPECT_EQ(shown[0].caption, QStringLiteral("qt_message_box_test"));  // the executable, cut at its first dot
}

// Both boxes open in the middle of the screen, also over a window that sits in its corner
// (as it may before the window manager has placed it, at a batch start).
TEST(MessageBox, BothBoxesOpenInTheMiddleOfTheScreen) {
    QWidget window;
    window.setGeometry(0, 0, 200, 100);
    window.show();
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    for (const bool error : {true, false}) {
        SCOPED_TRACE(error ? "error box" : "plain box");
        QPoint centre;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            centre = box->frameGeometry().center();
            box->accept();
        });
        if (error)
            system_dialogs().error(&window, "Cannot open file a.ipp");
        else
            system_dialogs().plain(&window, "Командная строка задана неверно");
        EXPECT_TRUE(seen);
        EXPECT_LE((centre - middle).manhattanLength(), 4) << centre.x() << "," << centre.y();
    }
}
