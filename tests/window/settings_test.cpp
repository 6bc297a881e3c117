// zanver.ini: the three paths, "ERROR" for what is missing, the 2047-character limit,
// writes that keep the rest of the file, and failures that leave the old file whole.
#include "window/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "io/file_error.h"
#include "platform/code_page.h"
#include "platform/paths.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zanver::window {
namespace {

#ifndef _WIN32
using zanver::test::FileSizeLimit;
#endif

std::string repeated(const std::string& character, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += character;
    return text;
}

class Settings : public ::testing::Test {
protected:
    std::string folder() const { return platform::with_trailing_separator(test::utf8_text(temp_.path())); }
    std::filesystem::path file() const { return temp_.path() / "zanver.ini"; }
    test::TempFolder temp_;
};

TEST_F(Settings, MissingFileOrKeysReadAsError) {
    EXPECT_EQ(read_paths(folder()), (StoredPaths{"ERROR", "ERROR", "ERROR"}));
    test::write_bytes(file(), "[Paths]\r\nSourceFile=a.ipp\r\nDestFile=\r\n");
    EXPECT_EQ(read_paths(folder()), (StoredPaths{"ERROR", "a.ipp", ""}));
}

TEST_F(Settings, LongValuesComeBackCutTo2047Characters) {
    const std::string whole(2047, 'w');
    write_paths(folder(), {whole, std::string(2047, 's') + "cut off", repeated("ф", 2048)});
    const StoredPaths paths = read_paths(folder());
    EXPECT_EQ(paths.work_path, whole);
    EXPECT_EQ(paths.source_path, std::string(2047, 's'));
    EXPECT_EQ(paths.ssl_path, repeated("ф", 2047));  // never half a character
}

TEST_F(Settings, WritesAllThreeKeysAsTypedAndKeepsTheRest) {
    test::write_bytes(file(), "; note\r\n[Editor]\r\nFont=Terminal\r\n[PATHS]\r\nworkpath=old\r\n[Other]\r\nkey=1\r\n");
    const std::string cyrillic = "/tmp/скрипты/a.ipp";
    write_paths(folder(), {"/tmp/", cyrillic, ""});
    EXPECT_EQ(test::read_bytes(file()),
              "; note\r\n[Editor]\r\nFont=Terminal\r\n[PATHS]\r\nworkpath=/tmp/\r\nSourceFile=" + cyrillic +
                  "\r\nDestFile=\r\n[Other]\r\nkey=1\r\n");
    EXPECT_EQ(read_paths(folder()), (StoredPaths{"/tmp/", cyrillic, ""}));
}

// Paths are written as UTF-8; a value that is not UTF-8 comes from an older zanver.ini,
// written in the 8-bit code page (Windows-1251 on a Russian system), and reads as the text
// it stands for there.
TEST_F(Settings, PathsThatAreNotUtf8ReadFromTheCodePage) {
    struct Case {
        const char* stored;
        std::string read;
        bool windows_1251;  // the row needs the code page to be Windows-1251
    };
    const Case cases[] = {
        {"C:\\s\\a.ipp", "C:\\s\\a.ipp", false},
        {"C:\\Скрипты\\door.ipp", "C:\\Скрипты\\door.ipp", false},  // UTF-8 as it stands
        {"C:\\\xD1\xEA\xF0\xE8\xEF\xF2\xFB\\door.ipp", "C:\\Скрипты\\door.ipp", true},
        {"\xF0\x9F\x93\x81.ipp", "\xF0\x9F\x93\x81.ipp", false},  // four bytes of UTF-8
        {"\xC0\xAF.ipp", "АЇ.ipp", true},                         // an overlong form is no UTF-8
        {"\xED\xA0\x80.ipp", "н\u00A0Ђ.ipp", true},               // nor is a surrogate
        {"a\xD1", "aС", true},                                    // nor a sequence cut off at the end
        {"\xE8\xEF\xEF", "ипп", true},
    };
    const bool windows_1251 = code_page::to_text("\xC0\xDF") == u"АЯ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        if (c.windows_1251 && !windows_1251) continue;
        test::write_bytes(file(),
                          std::string("[Paths]\r\nWorkPath=w\r\nSourceFile=") + c.stored + "\r\nDestFile=d\r\n");
        EXPECT_EQ(read_paths(folder()), (StoredPaths{"w", c.read, "d"}));
    }
    if (!windows_1251) GTEST_SKIP() << "the 8-bit code page is not Windows-1251: its rows were left out";
    // The limit counts the characters read: 2048 letters in Windows-1251 come back as 2047.
    test::write_bytes(file(), "[Paths]\r\nSourceFile=" + std::string(2048, '\xF4') + "\r\n");
    EXPECT_EQ(read_paths(folder()).source_path, repeated("ф", 2047));
    // Written again, an old path is stored as UTF-8.
    write_paths(folder(), read_paths(folder()));
    EXPECT_NE(test::read_bytes(file()).find("SourceFile=" + repeated("ф", 2047) + "\r\n"), std::string::npos);
}

TEST_F(Settings, AFailedWriteReportsTheFullPathAndLeavesTheOldFileWhole) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a file size limit";
#else
    const std::string old_bytes = "[Paths]\r\nWorkPath=w\r\nSourceFile=s\r\nDestFile=d\r\n";
    test::write_bytes(file(), old_bytes);
    try {
        FileSizeLimit limit(16);
        write_paths(folder(), {"a much longer working folder", "s", "d"});
        ADD_FAILURE() << "the write went through";
    } catch (const FileError& failure) {
        EXPECT_EQ(failure.failure(), FileFailure::unable_to_write);
        EXPECT_EQ(failure.file_name(), folder() + "zanver.ini");
    }
    EXPECT_EQ(test::read_bytes(file()), old_bytes);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp_.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);  // no leftovers
#endif
}

TEST_F(Settings, AnUnreadableFileIsNotOverwritten) {
    std::filesystem::create_directories(file() / "inside");
    try {
        write_paths(folder(), {"w", "s", "d"});
        ADD_FAILURE() << "the write went through";
    } catch (const FileError& failure) {
        EXPECT_EQ(failure.failure(), FileFailure::unable_to_write);
        EXPECT_EQ(failure.file_name(), folder() + "zanver.ini");
    }
    EXPECT_TRUE(std::filesystem::is_directory(file() / "inside"));
    EXPECT_EQ(read_paths(folder()).source_path, "ERROR");
}

// A path holding a line break would forge a line of its own ("DestFile=victim.txt"): the
// write is refused as a failed write is, and the file keeps what it had.
TEST_F(Settings, APathWithALineBreakIsRefusedAndNoKeyIsForged) {
    const std::string old_bytes = "[Paths]\r\nWorkPath=w\r\nSourceFile=s\r\nDestFile=d\r\n";
    test::write_bytes(file(), old_bytes);
    for (const char* forged : {"nofile.ipp\nDestFile=victim.txt", "nofile.ipp\rDestFile=victim.txt"}) {
        SCOPED_TRACE(forged);
        try {
            write_paths(folder(), {"w", forged, "d"});
            ADD_FAILURE() << "a line break was written";
        } catch (const FileError& failure) {
            EXPECT_EQ(failure.failure(), FileFailure::unable_to_write);
            EXPECT_EQ(failure.file_name(), folder() + "zanver.ini");
        }
        EXPECT_EQ(test::read_bytes(file()), old_bytes);
        EXPECT_EQ(read_paths(folder()), (StoredPaths{"w", "s", "d"}));
    }
}

#ifndef _WIN32
// A pipe as the settings file is not waited on: it holds no keys, and is not replaced.
TEST_F(Settings, APipeAsTheSettingsFileIsNeitherWaitedOnNorReplaced) {
    ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
    EXPECT_EQ(read_paths(folder()), (StoredPaths{"ERROR", "ERROR", "ERROR"}));
    EXPECT_THROW(write_paths(folder(), {"w", "s", "d"}), FileError);
    EXPECT_TRUE(std::filesystem::is_fifo(file()));
}
#endif

}  // namespace
}  // namespace zanver::window
