#pragma once
// A main window on a temporary program folder, with message boxes recorded instead of shown
// and the current folder in a temporary working folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "qt/engine_path.h"
#include "qt/gauge.h"
#include "qt/harness/observed_window.h"
#include "qt/main_window.h"
#include "recording_dialogs.h"
#include "tests/support/file_size_limit.h"

namespace zanver::qt::testing {

#ifndef _WIN32
using zanver::test::FileSizeLimit;
#endif

inline QByteArray read_bytes(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return in.readAll();
}

inline void write_bytes(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    out.write(bytes);
}

// An ipp source whose code section holds "foo", which the test lists turn into "bar".
inline const QByteArray ipp_source =
    "program x\r\nVar\r\n  a: integer;\r\nfunction foo;\r\nbegin\r\n  foo := 1;\r\nend;\r\nbegin\r\nend.\r\n";

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program_dir.isValid() && work_dir.isValid());
        old_current = QDir::currentPath();
        QDir::setCurrent(work_dir.path());
        write_bytes(program_file("ippmain.txt"), "foo\t\t\t\t\tbar\r\n");
        write_bytes(program_file("rubymain.txt"), "foo\t\t\t\t\tbaz\r\n");
    }
    void TearDown() override { QDir::setCurrent(old_current); }

    QString program_folder() const { return QDir::toNativeSeparators(program_dir.path()) + QDir::separator(); }
    QString program_file(const QString& name) const { return program_dir.filePath(name); }
    QString work_file(const QString& name) const { return QDir::toNativeSeparators(work_dir.filePath(name)); }
    QString settings() const { return program_file(QStringLiteral("zanver.ini")); }
    // zanver.ini holding these three paths, as the window writes it.
    static QByteArray stored(const QString& work, const QString& source, const QString& ssl) {
        return "[Paths]\r\nWorkPath=" + QFile::encodeName(work) + "\r\nSourceFile=" + QFile::encodeName(source) +
               "\r\nDestFile=" + QFile::encodeName(ssl) + "\r\n";
    }
    void store(const QString& work, const QString& source, const QString& ssl) {
        write_bytes(settings(), stored(work, source, ssl));
    }

    // A new window on the test folders, not shown yet; a batch end it asks for is kept in
    // `quit_statuses`.
    std::unique_ptr<ObservedWindow> make_window(std::vector<std::string> arguments = {}) {
        auto window = std::make_unique<ObservedWindow>(dialogs);
        window->setProgramFolder(program_folder());
        window->setCommandLine(std::move(arguments));
        window->behaviour().set_event_interval(std::chrono::milliseconds(0));
        QObject::connect(window.get(), &MainWindow::quitRequested,
                         [this](int exit_status) { quit_statuses.push_back(exit_status); });
        return window;
    }
    // Shows the window and lets it run its first-shown step.
    static void show_first_time(MainWindow& window) {
        QSignalSpy activated(&window, &MainWindow::formActivated);
        window.show();
        for (int i = 0; i < 100 && activated.isEmpty(); ++i) QCoreApplication::processEvents();
        EXPECT_EQ(activated.count(), 1);
    }
    // Both in one.
    std::unique_ptr<ObservedWindow> open(std::vector<std::string> arguments = {}) {
        auto window = make_window(std::move(arguments));
        show_first_time(*window);
        return window;
    }

    template <class Widget>
    static Widget* part(const MainWindow& window, const char* name) {
        auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static QLineEdit* field(const MainWindow& window, const char* name) { return part<QLineEdit>(window, name); }
    static QString text(const MainWindow& window, const char* name) { return field(window, name)->text(); }
    static void click(const MainWindow& window, const char* name) { part<QAbstractButton>(window, name)->click(); }

    std::vector<RecordingDialogs::Shown> boxes() { return dialogs.take_shown(); }
    QStringList box_texts(MessageBox::Kind kind) {
        QStringList texts;
        for (const auto& box : boxes())
            if (box.kind == kind) texts << box.text;
        return texts;
    }

    RecordingDialogs dialogs;  // the windows' boxes and file dialog
    QTemporaryDir program_dir;
    QTemporaryDir work_dir;
    std::vector<int> quit_statuses;  // the exit status of every batch end the windows asked for
    QString old_current;
};

// A window test whose work folder holds a.ipp, an ipp source.
class WindowWithSourceTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        write_bytes(source_file(), ipp_source);
    }
    QString source_file() const { return work_file(QStringLiteral("a.ipp")); }
};

}  // namespace zanver::qt::testing
