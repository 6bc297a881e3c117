// Saving zanver.ini and the lists where the program folder, the files' permissions and links
// are as users set them up: through the real window and editor, on real files, as a user
// without root (root may write anything, so the checks would prove nothing).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include "io/file_error.h"
#include "qt/engine_path.h"
#include "qt/list_editor.h"
#include "window/settings.h"
#include "window_fixture.h"

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#endif

namespace zanver::qt::testing {
namespace {

using Kind = MessageBox::Kind;

#ifndef _WIN32
// Run as root, the process becomes "nobody" for good before the first test: file
// permissions then bind it as they bind users. Empty when that worked (or was not needed).
std::string become_unprivileged() {
    if (geteuid() != 0) return {};
    const passwd* nobody = getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0 || geteuid() == 0)
        return "cannot drop root's privileges here";
#ifdef __linux__
    prctl(PR_SET_DUMPABLE, 1);  // leak checkers still may inspect the process
#endif
    return {};
}

mode_t mode_of(const QString& file) {
    struct stat facts {};
    if (stat(QFile::encodeName(file).constData(), &facts) != 0) return 0;
    return facts.st_mode & 07777;
}

bool set_mode(const QString& file, mode_t mode) { return chmod(QFile::encodeName(file).constData(), mode) == 0; }
#endif

class SafeSave : public WindowTest {
protected:
    static void SetUpTestSuite() {
#ifdef _WIN32
        skip_reason() = "needs POSIX permissions";
#else
        skip_reason() = become_unprivileged();
        if (skip_reason().empty() && !QTemporaryDir().isValid())
            skip_reason() = "no temporary folder this user may write";
#endif
    }
    static std::string& skip_reason() {
        static std::string reason;
        return reason;
    }

    void SetUp() override {
        if (!skip_reason().empty()) GTEST_SKIP() << skip_reason();
        WindowTest::SetUp();
        write_bytes(work_file(QStringLiteral("a.ipp")), ipp_source);
        write_bytes(settings(), old_settings);
    }
    void TearDown() override {
        if (!skip_reason().empty()) return;
#ifndef _WIN32
        set_mode(program_dir.path(), 0700);  // so the folder can be removed
#endif
        WindowTest::TearDown();
    }

    // Opens the window, points it at a.ipp in the working folder and presses "ipp >> BIS".
    void convert_from_window() {
        auto window = open();
        field(*window, "source_path")->setText(work_file(QStringLiteral("a.ipp")));
        field(*window, "ssl_path")->setText(output());
        click(*window, "ipp_bis_conv");
    }
    QString output() const { return work_file(QStringLiteral("a.ssl")); }
    QByteArray new_settings() const {
        return "[Paths]\r\nWorkPath=w\r\nSourceFile=" + QFile::encodeName(work_file(QStringLiteral("a.ipp"))) +
               "\r\nDestFile=" + QFile::encodeName(output()) + "\r\n";
    }

    // Opens the ipp list editor on the program folder, presses "Сохранить" and closes it.
    void save_list_in_editor() {
        ListEditor editor(nullptr, Dialect::ipp, program_folder(), dialogs);
        editor.show();
        QCoreApplication::processEvents();
        auto* save = editor.findChild<QPushButton*>(QStringLiteral("save_spisok"));
        ASSERT_TRUE(save && save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        editor.close();
    }
    QString list() const { return program_file(QStringLiteral("ippmain.txt")); }

    const QByteArray old_settings = "[Paths]\r\nWorkPath=w\r\nSourceFile=old.ipp\r\nDestFile=old.ssl\r\n";
    // Four entries, so the editor may save; saved, they come out in the TAB layout.
    const QByteArray old_list = "c 3\r\nbb 2\r\nfoo bar\r\ndddd 4\r\n";
    const QByteArray saved_list = "dddd\t\t\t\t\t4\r\nfoo\t\t\t\t\tbar\r\nbb\t\t\t\t\t2\r\nc\t\t\t\t\t3\r\n";
};

#ifndef _WIN32

TEST_F(SafeSave, AFolderThatTakesNoNewFilesStillHasItsFilesSaved) {
    write_bytes(list(), old_list);
    ASSERT_TRUE(set_mode(program_dir.path(), 0555));
    convert_from_window();
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(read_bytes(output()).contains("bar"));
    EXPECT_EQ(read_bytes(settings()), new_settings());

    save_list_in_editor();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(read_bytes(list()), saved_list);
    EXPECT_EQ(
        QDir(program_dir.path()).entryList(QDir::Files),
        (QStringList{QStringLiteral("ippmain.txt"), QStringLiteral("rubymain.txt"), QStringLiteral("zanver.ini")}));
}

TEST_F(SafeSave, AReadOnlySettingsFileIsRefusedAndStopsTheConversion) {
    ASSERT_TRUE(set_mode(settings(), 0444));
    convert_from_window();
    EXPECT_EQ(box_texts(Kind::error),
              QStringList{QStringLiteral("Unable to write to ") + program_folder() + QStringLiteral("zanver.ini.")});
    EXPECT_EQ(read_bytes(settings()), old_settings);
    EXPECT_EQ(mode_of(settings()), 0444u);
    EXPECT_FALSE(QFile::exists(output()));
}

TEST_F(SafeSave, AReadOnlyListIsRefusedByTheEditorAndStaysAsItWas) {
    write_bytes(list(), old_list);
    ASSERT_TRUE(set_mode(list(), 0444));
    save_list_in_editor();
    EXPECT_EQ(box_texts(Kind::error), QStringList{QStringLiteral("Cannot create file ") + list() + QLatin1Char('.')});
    EXPECT_EQ(read_bytes(list()), old_list);
    EXPECT_EQ(mode_of(list()), 0444u);
}

TEST_F(SafeSave, LinkedFilesAreSavedWhereTheyLiveAndTheLinksStay) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString real_settings = elsewhere.filePath(QStringLiteral("zanver.ini"));
    ASSERT_TRUE(QDir().mkpath(elsewhere.filePath(QStringLiteral("lists"))));
    const QString real_list = elsewhere.filePath(QStringLiteral("lists/ipp.txt"));
    write_bytes(real_settings, old_settings);
    write_bytes(real_list, old_list);
    QFile::remove(settings());
    QFile::remove(list());
    ASSERT_EQ(symlink(QFile::encodeName(real_settings).constData(), QFile::encodeName(settings()).constData()), 0);
    // A link to a link, the second one relative to its own folder.
    const QString list_link = elsewhere.filePath(QStringLiteral("ipp-link.txt"));
    ASSERT_EQ(symlink("lists/ipp.txt", QFile::encodeName(list_link).constData()), 0);
    ASSERT_EQ(symlink(QFile::encodeName(list_link).constData(), QFile::encodeName(list()).constData()), 0);

    convert_from_window();
    save_list_in_editor();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(read_bytes(real_settings), new_settings());
    EXPECT_EQ(read_bytes(real_list), saved_list);
    EXPECT_EQ(QFileInfo(settings()).symLinkTarget(), QFileInfo(real_settings).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(list()).isSymLink());
    EXPECT_TRUE(QFileInfo(list_link).isSymLink());
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::System),
              (QStringList{QStringLiteral("ipp-link.txt"), QStringLiteral("zanver.ini")}));
}

TEST_F(SafeSave, ASavedFileKeepsItsPermissionsAndItsOtherNames) {
    write_bytes(list(), old_list);
    ASSERT_TRUE(set_mode(list(), 0640));
    ASSERT_TRUE(set_mode(settings(), 0604));
    const QString other_name = work_file(QStringLiteral("shared-settings.ini"));
    ASSERT_EQ(link(QFile::encodeName(settings()).constData(), QFile::encodeName(other_name).constData()), 0);
    convert_from_window();
    save_list_in_editor();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(read_bytes(list()), saved_list);
    EXPECT_EQ(mode_of(list()), 0640u);
    EXPECT_EQ(read_bytes(other_name), new_settings());  // written in place: both names see it
    EXPECT_EQ(mode_of(settings()), 0604u);
}

// A file size limit stands in for a full disk: both ways of saving, through a new file and
// in place, leave the old file whole when the new content does not fit.
TEST_F(SafeSave, NoRoomForTheNewContentLeavesTheOldFileWhole) {
    for (const bool folder_writable : {true, false}) {
        SCOPED_TRACE(folder_writable ? "folder writable" : "folder not writable");
        write_bytes(settings(), old_settings);
        ASSERT_TRUE(set_mode(program_dir.path(), folder_writable ? 0700 : 0500));
        const window::StoredPaths longer{std::string(200, 'w'), "s", "d"};
        {
            FileSizeLimit limit(static_cast<rlim_t>(old_settings.size()) + 10);
            EXPECT_THROW(window::write_paths(to_engine_path(program_folder()), longer), FileError);
        }
        EXPECT_EQ(read_bytes(settings()), old_settings);
        EXPECT_EQ(
            QDir(program_dir.path()).entryList(QDir::Files),
            (QStringList{QStringLiteral("ippmain.txt"), QStringLiteral("rubymain.txt"), QStringLiteral("zanver.ini")}));
        ASSERT_TRUE(set_mode(program_dir.path(), 0700));
    }
}

TEST_F(SafeSave, AMissingSettingsFileInAFolderThatTakesNoNewFilesIsReported) {
    QFile::remove(settings());
    ASSERT_TRUE(set_mode(program_dir.path(), 0555));
    convert_from_window();
    EXPECT_EQ(box_texts(Kind::error),
              QStringList{QStringLiteral("Unable to write to ") + program_folder() + QStringLiteral("zanver.ini.")});
    EXPECT_FALSE(QFile::exists(settings()));
    EXPECT_FALSE(QFile::exists(output()));
}

#endif

}  // namespace
}  // namespace zanver::qt::testing
