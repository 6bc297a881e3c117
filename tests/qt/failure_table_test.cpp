// Every way a file can fail behind a button of the main window, one row each: the paths are
// typed into their fields, the button is clicked, and then exactly one error box tells what
// went wrong, the window is idle again, and nothing on disk has changed but what the row
// allows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "qt/list_editor.h"
#include "tests/support/disk_snapshot.h"
#include "tests/support/temp_folder.h"
#include "window_fixture.h"

namespace zanver::qt::testing {
namespace {

using Kind = MessageBox::Kind;

// The two folders a row works in, each ending in a separator.
struct Place {
    QString program;  // the program folder: settings file and lists
    QString work;     // the current folder: sources and outputs

    // A row's text with "{program}" and "{work}" standing for the folders.
    QString resolve(const char* text) const {
        QString resolved = QString::fromUtf8(text);
        resolved.replace(QStringLiteral("{program}"), program);
        resolved.replace(QStringLiteral("{work}"), work);
        return resolved;
    }
};

// What is on disk at a path; `skipped` leaves one entry of a folder out.
std::string snapshot(const QString& path, const QString& skipped = QString()) {
    return zanver::test::disk_snapshot(zanver::test::utf8_path(path.toStdString()), skipped.toStdString());
}

void folder_holding_a_file(const QString& folder) {
    ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
    write_bytes(QDir(folder).filePath(QStringLiteral("inside.txt")), "inside\r\n");
}

void old_output(const QString& file) { write_bytes(file, "old output\r\n"); }

// A small Ruby source that converts cleanly with the fixture's lists.
const QByteArray ruby_source =
    "# door\r\nprocedure checkPartyMembersNearDoor;\r\nprocedure start;\r\n  op_display_msg(op_message_str(1, 2));\r\n";

// Sources whose output is about `lines` times 30 bytes, and that output in full, as an
// uncapped run writes it: `head`, then one line per number from 0 on.
QByteArray numbered_lines(QByteArray head, const char* before, const char* after, int lines) {
    for (int i = 0; i < lines; ++i) head += before + QByteArray::number(i) + after + "\r\n";
    return head;
}
const QByteArray header =
    "#include \"..\\headers\\define.h\"\r\n#include \"..\\headers\\updatmap.h\"\r\n#include "
    "\"..\\headers\\command.h\"\r\n\r\n";
QByteArray many_line_ipp(int lines) {
    return numbered_lines("program big;\r\nVar\r\nfunction f;\r\n", "  display_msg('line ", "');", lines);
}
QByteArray many_line_ipp_output(int lines) {
    return numbered_lines(header + "/*\r\n*/\r\n\r\n// export variable\r\n\r\nfunction f;\r\n", "  display_msg(\"line ",
                          "\");", lines);
}
QByteArray many_line_ruby(int lines) {
    return numbered_lines("# big\r\nprocedure checkPartyMembersNearDoor;\r\nprocedure start;\r\n",
                          "  op_display_msg(op_message_str(1, ", "));", lines);
}
QByteArray many_line_ruby_output(int lines) {
    return numbered_lines(header + "/*\r\n*/\r\n\r\nprocedure start;\r\n", "  display_msg(message_str(1, ", "));",
                          lines);
}

// A stored value the new settings file would hold, so it outgrows any small cap.
void long_work_path(const Place&, MainWindow& window) {
    window.findChild<QLineEdit*>(QStringLiteral("work_path"))->setText(QString(200, QLatin1Char('w')));
}

void settings_folder(const Place& place, MainWindow&) {
    QFile::remove(place.program + QStringLiteral("zanver.ini"));
    folder_holding_a_file(place.program + QStringLiteral("zanver.ini"));
}

struct WindowFailure {
    const char* id;
    const char* button;
    const char* source;  // typed into source_path
    const char* ssl;     // typed into ssl_path
    // Sets up the failure once the paths are typed (and stored), before the click.
    std::function<void(const Place&, MainWindow&)> prepare;
    const char* message;                 // the error box's text
    bool went_busy;                      // the run started, so it must have gone idle again
    std::size_t file_size_limit = 0;     // a cap on every file written during the click; 0 for none
    const char* part_written = nullptr;  // the output whose writing fails part way: it stays as it was
    QByteArray whole = {};               // what that output would hold without the cap
};

void PrintTo(const WindowFailure& row, std::ostream* out) { *out << row.id; }

constexpr std::size_t big_cap = 64 << 10;
constexpr int big_lines = 8000;  // about 200 KB of output: fails part way through a write
constexpr std::size_t small_cap = 1 << 10;
constexpr int small_lines = 80;  // about 3 KB: fits the write buffer, so it fails on closing

const WindowFailure failure_rows[] = {
    {"MissingSourceOverAnOldOutput", "ipp_bis_conv", "gone.ipp", "gone.ipp.ssl",
     [](const Place& place, MainWindow&) { old_output(place.work + QStringLiteral("gone.ipp.ssl")); },
     "Cannot open file gone.ipp.", false},
    {"MissingSourceTypedWithItsFullPath", "ruby_bis_conv", "{work}gone.rb", "{work}gone.rb.ssl", nullptr,
     "Cannot open file {work}gone.rb.", false},
    {"FolderAsTheSource", "ipp_bis_conv", "scripts.ipp", "scripts.ipp.ssl",
     [](const Place& place, MainWindow&) {
         folder_holding_a_file(place.work + QStringLiteral("scripts.ipp"));
         old_output(place.work + QStringLiteral("scripts.ipp.ssl"));
     },
     "Cannot open file scripts.ipp.", false},
    {"OutputInAMissingFolder", "ipp_bis_conv", "demo.ipp", "nowhere/demo.ssl", nullptr,
     "Cannot create file nowhere/demo.ssl.", true},
    {"FolderAsTheOutput", "ruby_bis_conv", "door.rb", "door.rb.ssl",
     [](const Place& place, MainWindow&) { folder_holding_a_file(place.work + QStringLiteral("door.rb.ssl")); },
     "Cannot create file door.rb.ssl.", true},
    {"ListFileMissing", "ruby_bis_conv", "door.rb", "door.rb.ssl",
     [](const Place& place, MainWindow&) {
         QFile::remove(place.program + QStringLiteral("rubymain.txt"));
         old_output(place.work + QStringLiteral("door.rb.ssl"));
     },
     "Cannot open file {program}rubymain.txt.", false},
    {"ListFileIsAFolder", "ipp_bis_conv", "demo.ipp", "demo.ipp.ssl",
     [](const Place& place, MainWindow&) {
         QFile::remove(place.program + QStringLiteral("ippmain.txt"));
         folder_holding_a_file(place.program + QStringLiteral("ippmain.txt"));
     },
     "Cannot open file {program}ippmain.txt.", false},
    {"SettingsFileIsAFolderBeforeAConversion", "ipp_bis_conv", "demo.ipp", "demo.ipp.ssl", settings_folder,
     "Unable to write to {program}zanver.ini.", false},
    {"SettingsFileOverTheCapBeforeAConversion", "ruby_bis_conv", "door.rb", "door.rb.ssl", long_work_path,
     "Unable to write to {program}zanver.ini.", false, 100},
    {"SettingsFileIsAFolderBeforeTheEditor", "red_spisok_ipp", "demo.ipp", "demo.ipp.ssl", settings_folder,
     "Unable to write to {program}zanver.ini.", false},
    {"SettingsFileOverTheCapBeforeTheEditor", "red_spisok_ruby", "door.rb", "door.rb.ssl", long_work_path,
     "Unable to write to {program}zanver.ini.", false, 100},
    {"OutputWriteFailsPartWay", "ipp_bis_conv", "big.ipp", "big.ipp.ssl",
     [](const Place& place, MainWindow&) {
         write_bytes(place.work + QStringLiteral("big.ipp"), many_line_ipp(big_lines));
     },
     "Unable to write to big.ipp.ssl.", true, big_cap, "big.ipp.ssl", many_line_ipp_output(big_lines)},
    {"OutputWriteFailsOnClosingOverAnOldOutput", "ruby_bis_conv", "small.rb", "small.ssl",
     [](const Place& place, MainWindow&) {
         write_bytes(place.work + QStringLiteral("small.rb"), many_line_ruby(small_lines));
         old_output(place.work + QStringLiteral("small.ssl"));
     },
     "Unable to write to small.ssl.", true, small_cap, "small.ssl", many_line_ruby_output(small_lines)},
};

// Clicks into the field, types the text over what it held and leaves it with Tab.
void type_path(QLineEdit* field, const QString& text) {
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

class FailureTable : public WindowTest, public ::testing::WithParamInterface<WindowFailure> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        write_bytes(work_file(QStringLiteral("demo.ipp")), ipp_source);
        write_bytes(work_file(QStringLiteral("door.rb")), ruby_source);
        write_bytes(settings(), "[Paths]\r\nWorkPath=\r\nSourceFile=old.ipp\r\nDestFile=old.ipp.ssl\r\n");
    }
    Place place() const { return {program_folder(), QDir::toNativeSeparators(work_dir.path()) + QDir::separator()}; }
};

TEST_P(FailureTable, ShowsOneErrorBoxLeavesTheWindowIdleAndLosesNothing) {
    const WindowFailure& row = GetParam();
#ifdef _WIN32
    if (row.file_size_limit != 0) GTEST_SKIP() << "needs a file size limit";
#endif
    const Place at = place();
    const QString source = at.resolve(row.source);
    const QString ssl = at.resolve(row.ssl);
    auto window = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    type_path(field(*window, "source_path"), source);
    type_path(field(*window, "ssl_path"), ssl);
    ASSERT_EQ(QApplication::focusWidget(), part<QWidget>(*window, "ruby_bis_conv")) << "no path field to leave";
    const QByteArray stored = "[Paths]\r\nWorkPath=\r\nSourceFile=" + QFile::encodeName(source) +
                              "\r\nDestFile=" + QFile::encodeName(ssl) + "\r\n";
    ASSERT_EQ(read_bytes(settings()).toStdString(), stored.toStdString()) << "typing stored the paths";
    ASSERT_TRUE(boxes().empty());
    if (row.prepare) row.prepare(at, *window);
    const QString written = row.part_written ? QString::fromUtf8(row.part_written) : QString();
    if (!written.isEmpty()) {
        ASSERT_GT(static_cast<std::size_t>(row.whole.size()), row.file_size_limit) << "the row's output fits its cap";
    }
    const std::string program_before = snapshot(at.program);
    const std::string work_before = snapshot(at.work, written);
    const QByteArray output_before = written.isEmpty() ? QByteArray() : read_bytes(work_file(written));

    QSignalSpy started(window.get(), &MainWindow::runStarted);
    QSignalSpy finished(window.get(), &MainWindow::runFinished);
    int editors_opened = 0;
    QTimer editor_watch;  // closes an editor that opened, so the click comes back
    QObject::connect(&editor_watch, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* editor = qobject_cast<ListEditor*>(top); editor && editor->isVisible()) {
                ++editors_opened;
                editor->close();
            }
    });
    editor_watch.start(0);
    {
#ifndef _WIN32
        std::unique_ptr<FileSizeLimit> limit;
        if (row.file_size_limit != 0) limit = std::make_unique<FileSizeLimit>(row.file_size_limit);
#endif
        QTest::mouseClick(part<QAbstractButton>(*window, row.button), Qt::LeftButton);
    }
    editor_watch.stop();

    EXPECT_EQ(editors_opened, 0);
    std::vector<std::string> shown;
    for (const RecordingDialogs::Shown& box : boxes())
        shown.push_back((box.kind == Kind::error ? "error: " : "plain: ") + box.text.toStdString());
    EXPECT_EQ(shown, std::vector<std::string>{"error: " + at.resolve(row.message).toStdString()});

    EXPECT_FALSE(window->behaviour().running());
    EXPECT_EQ(started.count(), row.went_busy ? 1 : 0);
    EXPECT_EQ(finished.count(), started.count());
    for (const char* button : {"ipp_bis_conv", "ruby_bis_conv", "red_spisok_ipp", "red_spisok_ruby", "SpeedButton1"})
        EXPECT_TRUE(part<QWidget>(*window, button)->isEnabled()) << button;
    EXPECT_EQ(part<QLabel>(*window, "vis")->text().toStdString(), "");
    EXPECT_EQ(part<Gauge>(*window, "Gauge1")->position(), 0u);
    EXPECT_EQ(part<Gauge>(*window, "Gauge1")->percentDone(), 0);

    EXPECT_EQ(snapshot(at.program), program_before) << "the settings file or a list changed";
    EXPECT_EQ(snapshot(at.work, written), work_before) << "a source or an output changed";
    if (!written.isEmpty()) {
        // Nothing of the new output reached it: an old output is as it was, a new one absent.
        EXPECT_EQ(read_bytes(work_file(written)), output_before) << "the output changed";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFailure, FailureTable, ::testing::ValuesIn(failure_rows),
                         [](const ::testing::TestParamInfo<WindowFailure>& info) {
                             return std::string(info.param.id);
                         });

}  // namespace
}  // namespace zanver::qt::testing
