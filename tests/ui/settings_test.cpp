/*
 * Tests read_paths and write_paths on zanver.ini in a fresh temporary folder. A missing file or
 * missing key reads back as "ERROR". Values are cut to 2047 characters. A write keeps other
 * sections along with the spelling of the existing section and keys. A failed write throws
 * FileError and leaves the old file as it was.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "io/file_error.h"
#include "ui/engine_path.h"
#include "ui/settings.h"
#include "window_fixture.h"

namespace {

using zanver::ui::StoredPaths;
using zanver::ui::testing::read_bytes;
using zanver::ui::testing::write_bytes;

class SettingsFile : public ::testing::Test {
protected:
    // The folder is given with a trailing native separator, and the ini name is appended to it.
    // file() is that ini inside the folder.
    QString folder() const { return QDir::toNativeSeparators(dir.path()) + QDir::separator(); }
    QString file() const { return dir.filePath(QStringLiteral("zanver.ini")); }
    QTemporaryDir dir;
};

TEST_F(SettingsFile, MissingFileOrKeysReadAsError) {
    StoredPaths paths = zanver::ui::read_paths(folder());
    EXPECT_EQ(paths.work_path, "ERROR");
    EXPECT_EQ(paths.source_path, "ERROR");
    EXPECT_EQ(paths.ssl_path, "ERROR");

    write_bytes(file(), "[Paths]\r\nSourceFile=a.ipp\r\nDestFile=\r\n");
    paths = zanver::ui::read_paths(folder());
    EXPECT_EQ(paths.work_path, "ERROR");
    EXPECT_EQ(paths.source_path, "a.ipp");
    // A key that is present with an empty value reads as empty, not as "ERROR".
    EXPECT_EQ(paths.ssl_path, "");
}

TEST_F(SettingsFile, LongValuesComeBackCutTo2047Characters) {
    // Three limit cases: 2047 characters fit exactly; 2047 's' plus more lose the tail; 2048
    // copies of U+0444 are cut by characters, not bytes, to 2047.
    const QString whole(2047, QLatin1Char('w'));
    const QString longer = QString(2047, QLatin1Char('s')) + QStringLiteral("cut off");
    zanver::ui::write_paths(folder(), {whole, longer, QString(2048, QChar(0x0444))});
    const StoredPaths paths = zanver::ui::read_paths(folder());
    EXPECT_EQ(paths.work_path, whole);
    EXPECT_EQ(paths.source_path, QString(2047, QLatin1Char('s')));
    EXPECT_EQ(paths.ssl_path, QString(2047, QChar(0x0444)));
}

TEST_F(SettingsFile, WritesAllThreeKeysAsTypedAndKeepsTheRest) {
    write_bytes(file(), "[Editor]\r\nFont=Terminal\r\n[PATHS]\r\nworkpath=old\r\n");
    const QString cyrillic = QStringLiteral("/tmp/скрипты/a.ipp");
    zanver::ui::write_paths(folder(), {QStringLiteral("/tmp/"), cyrillic, QString()});
    // [PATHS] and workpath keep their spelling, the two missing keys are appended under that
    // section, and the Cyrillic path is written as QFile::encodeName bytes.
    EXPECT_EQ(read_bytes(file()), QByteArray("[Editor]\r\nFont=Terminal\r\n[PATHS]\r\nworkpath=/tmp/\r\nSourceFile=") +
                                      QFile::encodeName(cyrillic) + "\r\nDestFile=\r\n");
    EXPECT_EQ(zanver::ui::read_paths(folder()).source_path, cyrillic);
}

TEST_F(SettingsFile, AFailedWriteReportsTheFullPathAndLeavesTheOldFileWhole) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a file size limit";
#else
    const QByteArray old_bytes = "[Paths]\r\nWorkPath=w\r\nSourceFile=s\r\nDestFile=d\r\n";
    write_bytes(file(), old_bytes);
    try {
        // Caps file size at 16 bytes while in scope, so the longer contents cannot be written. The
        // limit ends when the try block is left.
        zanver::ui::testing::FileSizeLimit limit(16);
        zanver::ui::write_paths(folder(), {QStringLiteral("a much longer working folder"), QStringLiteral("s"),
                                           QStringLiteral("d")});
        ADD_FAILURE() << "the write went through";
    } catch (const zanver::FileError& failure) {
        EXPECT_EQ(failure.failure(), zanver::FileFailure::unable_to_write);
        // file_name holds engine path text. Converted back, it must be the full path of the ini,
        // folder included.
        EXPECT_EQ(zanver::ui::from_engine_path(failure.file_name()), folder() + QStringLiteral("zanver.ini"));
    }
    EXPECT_EQ(read_bytes(file()), old_bytes);
    // Only zanver.ini remains, so the failed write left no other file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("zanver.ini")});  // no leftovers
#endif
}

TEST_F(SettingsFile, AnUnreadableFileIsNotOverwritten) {
    // A folder named zanver.ini cannot be read as a file. write_paths throws rather than replacing
    // it, and read_paths then gives "ERROR".
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("zanver.ini/inside")));
    EXPECT_THROW(zanver::ui::write_paths(folder(), {QStringLiteral("w"), QStringLiteral("s"), QStringLiteral("d")}),
                 zanver::FileError);
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("zanver.ini/inside"))).exists());
    EXPECT_EQ(zanver::ui::read_paths(folder()).source_path, "ERROR");
}

}  // namespace
