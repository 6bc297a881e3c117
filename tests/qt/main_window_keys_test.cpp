// The main window's keys and focus around a run: Enter presses the focused button, and a
// run hands the focus back to its button, so the program moving the focus never counts as
// the user leaving a path field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "window_fixture.h"

namespace zanver::qt::testing {
namespace {

using Kind = MessageBox::Kind;

class MainWindowKeys : public WindowWithSourceTest {
protected:
    void SetUp() override {
        WindowWithSourceTest::SetUp();
        store(QStringLiteral("w"), source_file(), output());
    }
    QString output() const { return work_file(QStringLiteral("a.ssl")); }

    // Focuses a part of an active window, as Tab or a click would.
    static QWidget* focus(const MainWindow& window, const char* name) {
        auto* widget = part<QWidget>(window, name);
        widget->setFocus(Qt::TabFocusReason);
        return widget;
    }
    // A mark in zanver.ini that any write of the paths would replace.
    void mark_settings() { write_bytes(settings(), "[Paths]\r\nWorkPath=mark\r\n"); }
};

TEST_F(MainWindowKeys, EnterAndReturnPressTheFocusedButtonOnly) {
    auto window = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    struct Case {
        const char* focused;
        Qt::Key key;
        bool converts;
    };
    for (const Case& row : {Case{"ipp_bis_conv", Qt::Key_Return, true}, Case{"ruby_bis_conv", Qt::Key_Enter, true},
                            Case{"source_path", Qt::Key_Return, false}, Case{"ssl_path", Qt::Key_Enter, false},
                            Case{"otladka", Qt::Key_Return, false}}) {
        SCOPED_TRACE(row.focused);
        QFile::remove(output());
        QTest::keyClick(focus(*window, row.focused), row.key);
        EXPECT_EQ(QFile::exists(output()), row.converts);
        EXPECT_FALSE(part<QCheckBox>(*window, "otladka")->isChecked());
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MainWindowKeys, ARunGivesTheFocusBackToItsButtonAndAClickAfterwardsStoresNothing) {
    auto window = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const char* button : {"ipp_bis_conv", "ruby_bis_conv"}) {
        SCOPED_TRACE(button);
        QTest::keyClick(focus(*window, button), Qt::Key_Space);
        ASSERT_TRUE(QFile::exists(output()));
        EXPECT_EQ(QApplication::focusWidget(), part<QWidget>(*window, button));
        mark_settings();
        QTest::mouseClick(part<QWidget>(*window, "otladka"), Qt::LeftButton);
        EXPECT_EQ(read_bytes(settings()), QByteArray("[Paths]\r\nWorkPath=mark\r\n"));
        part<QCheckBox>(*window, "otladka")->setChecked(false);
    }
}

TEST_F(MainWindowKeys, AFailedBatchRunLeavesTheFocusOnRubyAndItsPathsUnstored) {
    // The output cannot be created: the run goes through the lines and fails at the end.
    ASSERT_TRUE(QDir(work_dir.path()).mkpath(QStringLiteral("a.ipp.ssl")));
    mark_settings();
    auto window = open({"/ipp", "a.ipp"});
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(box_texts(Kind::error), QStringList{QStringLiteral("Cannot create file a.ipp.ssl.")});
    EXPECT_EQ(QApplication::focusWidget(), part<QWidget>(*window, "red_spisok_ruby"));
    QTest::mouseClick(part<QWidget>(*window, "otladka"), Qt::LeftButton);
    EXPECT_EQ(read_bytes(settings()), QByteArray("[Paths]\r\nWorkPath=mark\r\n"));
}

}  // namespace
}  // namespace zanver::qt::testing
