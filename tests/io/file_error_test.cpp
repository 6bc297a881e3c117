// File failure messages and the full stop the user reads them with.
#include <gtest/gtest.h>

#include <string>

#include "io/file_error.h"

namespace zanver {
namespace {

TEST(FileError, MessagesNameTheFileAsGiven) {
    struct Case {
        FileFailure failure;
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {FileFailure::cannot_open, "C:\\Games\\ippmain.txt", "Cannot open file C:\\Games\\ippmain.txt"},
        {FileFailure::cannot_create, "out\\a.ipp.ssl", "Cannot create file out\\a.ipp.ssl"},
        {FileFailure::unable_to_write, "a.ssl", "Unable to write to a.ssl"},
        {FileFailure::cannot_open, "%s", "Cannot open file %s"},
        {FileFailure::cannot_open, "", "Cannot open file "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(error_message(c.failure, c.file), c.message);
        const FileError error(c.failure, c.file);
        EXPECT_EQ(std::string(error.what()), c.message);
        EXPECT_EQ(error.failure(), c.failure);
        EXPECT_EQ(error.file_name(), c.file);
    }
    EXPECT_STREQ(FileError(FileFailure::cannot_open, "x").message_template(), "Cannot open file %s");
    EXPECT_STREQ(FileError(FileFailure::cannot_create, "x").message_template(), "Cannot create file %s");
    EXPECT_STREQ(FileError(FileFailure::unable_to_write, "x").message_template(), "Unable to write to %s");
}

TEST(FileError, AFullStopGoesOnUnlessTheLastByteSortsAtOrBeforeIt) {
    struct Case {
        std::string message;
        std::string shown;
    };
    const Case cases[] = {
        {"Cannot open file a.txt", "Cannot open file a.txt."},
        {"Cannot open file a.", "Cannot open file a."},
        {"Cannot open file a,", "Cannot open file a,"},      // ',' is 0x2C
        {"Cannot open file (a)", "Cannot open file (a)"},    // ')' is 0x29
        {"Cannot open file a-", "Cannot open file a-"},      // '-' is 0x2D
        {"Cannot open file ", "Cannot open file "},          // ' ' is 0x20
        {"Cannot open file a!", "Cannot open file a!"},
        {"Cannot open file a/", "Cannot open file a/."},     // '/' is 0x2F, just after '.'
        {"Cannot open file 0", "Cannot open file 0."},
        {"Cannot open file C:\\", "Cannot open file C:\\."},
        {"Cannot open file \xF4\xE0\xE9\xEB", "Cannot open file \xF4\xE0\xE9\xEB."},  // bytes compare unsigned
        {"Cannot open file \x80", "Cannot open file \x80."},
        {"Cannot open file \xD0\xBB", "Cannot open file \xD0\xBB."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(with_full_stop(c.message), c.shown);
    }
    EXPECT_EQ(with_full_stop(""), ".");
    EXPECT_EQ(with_full_stop(FileError(FileFailure::cannot_create, "out.ssl").what()), "Cannot create file out.ssl.");
    EXPECT_EQ(with_full_stop(FileError(FileFailure::unable_to_write, "dir/.").what()), "Unable to write to dir/.");
}

}  // namespace
}  // namespace zanver
