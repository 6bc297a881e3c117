// zanver.ini: the three paths, "ERROR" for what is missing, the 2047-character limit, and
// writes that keep the rest of the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "io/file_error.h"
#include "platform/platform.h"
#include "tests/support/temp_folder.h"
#include "window/settings.h"

namespace zanver::window {
namespace {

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
    std::string cyrillic;
    for (int i = 0; i < 2050; ++i) cyrillic += "ф";
    const std::string whole(2047, 'w');
    test::write_bytes(file(), "[Paths]\r\nWorkPath=" + whole + "\r\nSourceFile=" + std::string(2047, 's') +
                                  "cut off\r\nDestFile=" + cyrillic + "\r\n");
    const StoredPaths paths = read_paths(folder());
    EXPECT_EQ(paths.work_path, whole);
    EXPECT_EQ(paths.source_path, std::string(2047, 's'));
    EXPECT_EQ(paths.ssl_path, cyrillic.substr(0, 2047 * 2));
}

TEST_F(Settings, WritesAllThreeKeysAndKeepsTheRest) {
    test::write_bytes(file(), "; note\r\n[Paths]\r\nSourceFile=old\r\n[Other]\r\nkey=1\r\n");
    write_paths(folder(), {"w", "", "d"});
    EXPECT_EQ(test::read_bytes(file()),
              "; note\r\n[Paths]\r\nSourceFile=\r\nWorkPath=w\r\nDestFile=d\r\n[Other]\r\nkey=1\r\n");
    EXPECT_EQ(read_paths(folder()), (StoredPaths{"w", "", "d"}));
}

TEST_F(Settings, AFailedWriteNamesTheFullPathAndLeavesWhatWasThere) {
    std::filesystem::create_directory(file());
    try {
        write_paths(folder(), {"w", "s", "d"});
        FAIL() << "no failure";
    } catch (const FileError& failure) {
        EXPECT_EQ(failure.failure(), FileFailure::unable_to_write);
        EXPECT_EQ(failure.file_name(), folder() + "zanver.ini");
    }
    EXPECT_TRUE(std::filesystem::is_directory(file()));
}

}  // namespace
}  // namespace zanver::window
